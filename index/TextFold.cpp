#include "index/TextFold.h"

namespace mailindex {

QString FoldAccents(const QString& text)
{
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text;
    QString folded = text.normalized(QString::NormalizationForm_KD);
    folded.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    // Composed again, so Hangul syllables stay whole for the CJK n-grams.
    return folded.normalized(QString::NormalizationForm_C);
}

} // namespace mailindex
