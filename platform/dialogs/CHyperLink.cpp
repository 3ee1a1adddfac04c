/*
 * Marks a static control as a link and passes its address to one opener function shared by the
 * whole program, either on a mouse release or through OpenURL.
 */
#include "platform/dialogs/CHyperLink.h"

#include <cstdio>

#include "platform/dialogs/WindowObject.h"

namespace {
ZnUrlOpener g_opener = nullptr;
}

ZnUrlOpener AfxSetUrlOpener(ZnUrlOpener opener)
{
    ZnUrlOpener old = g_opener;
    g_opener = opener;
    return old;
}

void CHyperLink::SetURL(const CString& url)
{
    // Kept even without a window, so OpenURL works before the control is bound.
    m_url = url;
    if (!IsWindow(m_hWnd))
        return;
    m_hWnd->isLink = true;
    if (m_hWnd->text.empty())
        SetWindowText(m_url);
    zn_dialogs::Changed(m_hWnd);
}

BOOL CHyperLink::OpenURL()
{
    if (m_url.IsEmpty())
        return FALSE;
    if (!g_opener) {
        std::fprintf(stderr, "dialogs: no program opens web addresses; \"%s\" stays closed\n", m_url.c_str());
        return FALSE;
    }
    return g_opener(m_url.c_str()) ? TRUE : FALSE;
}

LRESULT CHyperLink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Marks the control at its first message, which covers one bound without a later SetURL; the
    // flag test reports the change once.
    if (IsWindow(m_hWnd) && !m_hWnd->isLink) {
        m_hWnd->isLink = true;
        zn_dialogs::Changed(m_hWnd);
    }
    if (message == WM_LBUTTONUP && IsWindow(m_hWnd) && m_hWnd->shown && m_hWnd->enabled)
        OpenURL();
    return CStatic::WindowProc(message, wParam, lParam);
}
