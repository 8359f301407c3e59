#pragma once
#include <QString>

namespace mailindex {

// Text as the index stores and the query looks for it: compatibility forms unfolded and accents
// dropped ("Ünïcödé" is "Unicode", "ﬁle" is "file"). Case is folded by the term generator.
QString FoldAccents(const QString& text);

} // namespace mailindex
