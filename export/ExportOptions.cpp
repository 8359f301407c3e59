/*
 * Maps each export format to its short name, using one table for both file extensions and name
 * lookup.
 */
#include "export/ExportOptions.h"

#include <array>
#include <utility>

namespace exports {

namespace {

// The 7 in the type must match the number of entries.
constexpr std::array<std::pair<ExportFormat, const char*>, 7> kFormatNames{{
    {ExportFormat::Eml, "eml"},
    {ExportFormat::Html, "html"},
    {ExportFormat::Pdf, "pdf"},
    {ExportFormat::Rtf, "rtf"},
    {ExportFormat::Msg, "msg"},
    {ExportFormat::Pst, "pst"},
    {ExportFormat::Attachments, "attachments"},
}};

} // namespace

QString ExportExtension(ExportFormat format)
{
    for (const auto& [value, name] : kFormatNames) {
        // Attachments has a name but no extension, so it returns "", as does a format missing from
        // the table.
        if (value == format && value != ExportFormat::Attachments)
            return u'.' + QString::fromLatin1(name);
    }
    return QString();
}

std::optional<ExportFormat> ExportFormatFromName(const QString& name)
{
    for (const auto& [value, text] : kFormatNames) {
        // Matching is exact and case-sensitive: "EML" gives nullopt.
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

} // namespace exports
