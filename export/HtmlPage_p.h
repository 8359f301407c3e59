#pragma once
#include "export/ExportedEmail_p.h"

#include <QByteArray>
#include <QString>

namespace exports {

// The body of an email as the preview shows it: the HTML part, or the text parts escaped in <pre>; its inline
// images as data: URIs, or (for text that shows none) left out.
QString EmailBodyHtml(const QByteArray& email, bool embedImages = true);

// A self-contained UTF-8 page: the four header texts and the attachment names above the body, inline
// images as data: URIs, no script and no live remote reference.
QByteArray HtmlPage(const ExportedEmail& email);

} // namespace exports
