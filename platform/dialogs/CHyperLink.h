// CHyperLink: a static text control that shows a web address as a link and
// opens it when clicked.
#pragma once

#include "platform/dialogs/Controls.h"

class ZNMFC_API CHyperLink : public CStatic {
public:
    // The address to open; when the control's text is empty it shows the address.
    void SetURL(const CString& url);
    CString GetURL() const { return m_url; }
    // Opens the address (as a click does); FALSE when it could not be handed on.
    BOOL OpenURL();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CString m_url;
};

// Who opens addresses: the program sets it (the game library hands it the
// core library's desktop opener). Without one, OpenURL fails and says so on
// standard error. Returns the previous one.
using ZnUrlOpener = bool (*)(const char* address);
ZNMFC_API ZnUrlOpener AfxSetUrlOpener(ZnUrlOpener opener);
