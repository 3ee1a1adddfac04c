// The maker's dialogs around the game: its other games and news archive
// (CAdvertisement3Dlg, what OnOtherGames shows), the other-titles
// advertisement (CAdvertisement) and the newsletter invitation
// (CAdvertisement2Dlg). Addresses come from the game's game.ini and the
// maker's settings; pages open in the desktop's browser.
#pragma once

#include "platform/dialogs/CDIBStatic.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/CHyperLink.h"

class ZnGameApp;

class CAdvertisement3Dlg : public CDialog {
public:
    explicit CAdvertisement3Dlg(CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    CHyperLink m_newsLink;  // 1052
    CHyperLink m_siteLink;  // 1051
};

class CAdvertisement : public CDialog {
public:
    CAdvertisement(ZnGameApp* app, CWnd* parent);
    // False: the rating button is left out, the dialog shorter by its height.
    bool OfferRating = true;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;  // "Click here to try"
    afx_msg void OnRate();
    DECLARE_MESSAGE_MAP()

private:
    CDIBStatic m_picture;
    ZnGameApp* m_app;
};

class CAdvertisement2Dlg : public CDialog {
public:
    explicit CAdvertisement2Dlg(CWnd* parent);
    // False: the rating button is left out, the dialog shorter by its height.
    bool OfferRating = true;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;  // "Click here to join"
    afx_msg void OnRate();
    DECLARE_MESSAGE_MAP()

private:
    CDIBStatic m_picture;
};
