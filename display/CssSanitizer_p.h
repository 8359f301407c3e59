#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <functional>

namespace display {

// The address a reference resolves to when it names a part of the email; "" when it names none.
using PartUrlResolver = std::function<QByteArray(QByteArrayView reference)>;

// Style sheet text (a style element's or a style attribute's) that can load nothing from elsewhere:
// escapes are resolved first so that no spelling hides a function, "@import" rules go, url() and src()
// keep only parts of the email and data: images (any other becomes "none"), and the functions that
// load or run what they name (image-set, image, cross-fade, element, expression, paint) become "none".
// "<" is escaped, so the text cannot end a style element. Linear in the text's size.
QByteArray SanitizeCss(QByteArrayView css, const PartUrlResolver& partUrl);

// True for a data: URL of an image (kept wherever the page may show an image).
bool IsDataImageUrl(QByteArrayView url);

} // namespace display
