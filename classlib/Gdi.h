// GDI wrappers: a device context borrowed for one message, and an owned brush.
#pragma once

#include <windows.h>

class CBrush;

class CDC {
public:
    explicit CDC(HDC hDC = nullptr) : m_hDC(hDC) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    HGDIOBJ SelectObject(CBrush* pBrush);
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
        return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
    }
    COLORREF SetBkColor(COLORREF cr) { return ::SetBkColor(m_hDC, cr); }
    COLORREF SetTextColor(COLORREF cr) { return ::SetTextColor(m_hDC, cr); }

    HDC m_hDC;
};

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF cr) { CreateSolidBrush(cr); }
    CBrush(const CBrush&) = delete;
    CBrush& operator=(const CBrush&) = delete;
    ~CBrush() { DeleteObject(); }

    BOOL CreateSolidBrush(COLORREF cr) {
        DeleteObject();
        m_hBrush = ::CreateSolidBrush(cr);
        return m_hBrush != nullptr;
    }
    BOOL DeleteObject() {
        if (!m_hBrush)
            return FALSE;
        const BOOL bOk = ::DeleteObject(m_hBrush);
        m_hBrush = nullptr;
        return bOk;
    }
    HBRUSH GetSafeHandle() const { return m_hBrush; }
    operator HBRUSH() const { return m_hBrush; }

private:
    HBRUSH m_hBrush = nullptr;
};

inline HGDIOBJ CDC::SelectObject(CBrush* pBrush) {
    return ::SelectObject(m_hDC, pBrush->GetSafeHandle());
}
