/*
 * Builds one shared web engine profile for previews on first use and returns it or its scheme
 * handler. The profile keeps no cache or persistent cookies and runs no scripts or plugins. It
 * serves the preview scheme through its handler, passes each request through the interceptor, and
 * cancels every download.
 */
#include "ui/controls/CPreviewProfile.h"

#include "ui/controls/CPreviewRequestInterceptor.h"
#include "ui/controls/CPreviewSchemeHandler.h"
#include "ui/controls/PreviewScheme.h"
#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {

struct PreviewProfileParts {
    QPointer<QWebEngineProfile> profile;
    QPointer<CPreviewSchemeHandler> handler;
};

void LockDownSettings(QWebEngineSettings* settings)
{
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
}

PreviewProfileParts& Parts()
{
    // QPointer turns null if the profile is destroyed, so a later call builds a fresh profile and
    // handler.
    static PreviewProfileParts parts;
    if (!parts.profile) {
        // Parented to the application object, so it lives until the application object is
        // destroyed.
        auto* profile = new QWebEngineProfile(QCoreApplication::instance()); // no storage name: off the record
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        LockDownSettings(profile->settings());
        // The handler and the interceptor are children of the profile and are destroyed with it.
        parts.handler = new CPreviewSchemeHandler(profile);
        profile->installUrlSchemeHandler(ui::kPreviewScheme, parts.handler);
        profile->setUrlRequestInterceptor(new CPreviewRequestInterceptor(profile));
        QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                         [](QWebEngineDownloadRequest* download) { download->cancel(); });
        parts.profile = profile;
    }
    return parts;
}

} // namespace

QWebEngineProfile* CPreviewProfile::Profile()
{
    return Parts().profile;
}

CPreviewSchemeHandler* CPreviewProfile::Handler()
{
    return Parts().handler;
}
