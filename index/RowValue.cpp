#include "index/RowValue.h"

#include <QByteArray>
#include <array>

namespace mailindex {

namespace {

constexpr std::string_view kRowMagic = "R1";
constexpr size_t kRowFields = 6;

// Splits value at its zero bytes into exactly the fields of a row; false for any other count.
bool SplitRow(std::string_view value, std::array<std::string_view, kRowFields>& fields)
{
    for (size_t k = 0; k + 1 < kRowFields; ++k) {
        const size_t end = value.find('\0');
        if (end == std::string_view::npos)
            return false;
        fields[k] = value.substr(0, end);
        value.remove_prefix(end + 1);
    }
    fields[kRowFields - 1] = value;
    return value.find('\0') == std::string_view::npos;
}

QString TextOf(std::string_view field)
{
    return QString::fromUtf8(QByteArrayView(field.data(), static_cast<qsizetype>(field.size())));
}

} // namespace

// Header texts stop at their first zero byte, so a zero byte separates the fields safely.
std::string RowValue(const display::EmailRow& row)
{
    QByteArray value(kRowMagic.data(), static_cast<qsizetype>(kRowMagic.size()));
    for (const QString* text : {&row.strTo, &row.strFrom, &row.strSubject, &row.strDate}) {
        value += '\0';
        value += text->toUtf8();
    }
    value += '\0';
    value += row.bHasAttachment ? '1' : '0';
    return value.toStdString();
}

bool ParseRowValue(std::string_view value, display::EmailRow& row)
{
    std::array<std::string_view, kRowFields> fields;
    if (!SplitRow(value, fields) || fields[0] != kRowMagic || (fields[5] != "0" && fields[5] != "1"))
        return false;
    row.strTo = TextOf(fields[1]);
    row.strFrom = TextOf(fields[2]);
    row.strSubject = TextOf(fields[3]);
    row.strDate = TextOf(fields[4]);
    row.bHasAttachment = fields[5] == "1";
    return true;
}

} // namespace mailindex
