/*
 * Declares the preview pane widget. The subject, from, to and date strings are public fields, and
 * the widget keeps pointers to an attachment list and a browser that callers reach through the
 * getters. Resize, paint and context-menu events are overridden. Private helpers separate laying
 * out the children from drawing the header texts and the frame, using two stored fonts and a
 * stored header rectangle.
 */
#pragma once
#include "display/PreviewHeaders.h"
#include "jobs/MainFrameInterface.h"
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QListWidget;
class CTeldoraToolsWebBrowser;

// The preview pane: paints the previewed email's header texts in a box and hosts the attachment
// list and the browser.
class CTeldoraStaticViewer : public QWidget {
    Q_OBJECT
public:
    explicit CTeldoraStaticViewer(QWidget* parent = nullptr);

    void ClearPreview();
    void SetHeaders(const display::PreviewHeaders& headers);
    void AppendAttachmentRows(const QStringList& names);
    void NavigatePreview(const QString& path);

    QListWidget* GetAttachmentList() const { return m_listAttachments; }
    CTeldoraToolsWebBrowser* GetBrowser() const { return m_browser; }
    bool IsBrowserOnly() const { return m_bBrowserOnly; }
    QRect HeaderRect() const { return m_rcHeader; }

    QString m_strSubject;
    QString m_strFrom;
    QString m_strTo;
    QString m_strDate;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void LayoutChildren();
    void DrawHeaderTexts(QPainter& painter) const;
    void DrawFrame(QPainter& painter) const;

    QRect m_rcHeader;
    QFont m_fontBold;
    QFont m_fontNormal;
    QListWidget* m_listAttachments;
    CTeldoraToolsWebBrowser* m_browser;
    // Reported by IsBrowserOnly; true until something changes it.
    bool m_bBrowserOnly = true;
};
