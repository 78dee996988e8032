#pragma once

#include "browser/addresspolicy.h"

#include <QUrl>
#include <QWidget>

class BrowserPage;
class QComboBox;
class QLabel;
class QTimer;
class QToolBar;
class QWebEngineNewWindowRequest;
class QWebEngineView;

// The homepage browser window: a toolbar of six buttons, an address box that keeps the
// visited addresses most recent first, and a web view that fills the rest.
class FrmBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit FrmBrowser(QWidget *parent = nullptr);

    // The address opened by the first show; set it between creating and showing the window.
    void setStartingAddress(const QString &address) { m_startingAddress = address; }

    // Where "Home" and "Search" go.
    QUrl homeAddress() const { return m_homeAddress; }
    void setHomeAddress(const QUrl &address) { m_homeAddress = address; }
    QUrl searchAddress() const { return m_searchAddress; }
    void setSearchAddress(const QUrl &address) { m_searchAddress = address; }

    // What the title bar shows while the caption is empty: the program's Japanese name.
    static QString emptyCaptionTitle();

    // The first show loads the window first.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QToolBar *createToolBar();
    QWidget *createAddressBar();
    QWebEngineView *createWebView();
    QWidget *createNotice();

    void load();
    void layOut();
    void poll();
    void buttonClick(const QString &key);
    void addressClick();
    void downloadFinished();
    void navigationFinished();
    void newWindowRequested(QWebEngineNewWindowRequest &request);
    void showContextMenu(const QPoint &position);
    void showCaption();
    void renderProcessDied();
    void showNotice(const QString &text);

    void tellPage(const QString &words);
    void goBack();
    void goForward();
    void refresh();
    void goHome();
    void goSearch();
    void stop();
    void navigate(const QUrl &address);
    void open(const AddressPolicy::Decision &decision);
    void expectLoad();
    void selectAddress(int index);
    BrowserPage *page() const;
    bool isBusy() const;
    QString locationName() const;

    QToolBar *m_toolBar = nullptr;
    QWidget *m_addressBar = nullptr;
    QLabel *m_addressLabel = nullptr;
    QComboBox *m_addressBox = nullptr;
    QWebEngineView *m_view = nullptr;
    QTimer *m_timer = nullptr;
    QWidget *m_notice = nullptr;
    QLabel *m_noticeText = nullptr;

    QString m_startingAddress;
    QUrl m_homeAddress;
    QUrl m_searchAddress;
    bool m_loaded = false;
    bool m_suppressNavigation = false;
    // The engine reports a load a little after it is asked for one; until then the request
    // itself makes the window busy, or the first tick would end the poll too early.
    bool m_requestPending = false;
    int m_pendingTicks = 0;
    bool m_loading = false;
    bool m_closeAfterDialog = false;
    // A toolbar button was pressed and has not yet said what came of it.
    bool m_tellPage = false;
    // The page's renderer has stopped; the caption says so until the page loads again.
    bool m_pageStopped = false;
};
