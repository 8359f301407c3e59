#pragma once
#include "display/CssSanitizer_p.h"

#include <QByteArray>
#include <QByteArrayView>

namespace display {

// The one gate for every page this program writes from an email's markup (the preview and each export):
// the markup is split into tokens as a browser splits it and written anew from an allow-list, so nothing
// in the result can run, navigate or load from elsewhere. Only known-safe elements and attributes stay
// (no meta, base, link, form, object, embed, iframe, script, no event handler); links keep http, https,
// mailto, tel and fragment addresses; an image or background keeps a part of the email (by partUrl) or a
// data: image, any other becomes an inert placeholder without its address; styles go through SanitizeCss.
// Text is written escaped, attribute values quoted. Linear in the size of html.
QByteArray SanitizeHtml(QByteArrayView html, const PartUrlResolver& partUrl);

} // namespace display
