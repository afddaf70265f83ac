// Message maps: static tables binding window messages, commands and notifications to member
// handlers. Each entry carries a small thunk (a captureless lambda) that casts the target to
// the class that declared the map and cracks the message's parameters for the handler.
#pragma once

#include <windows.h>

class CCmdTarget;

using AfxThunk = LRESULT (*)(CCmdTarget* pTarget, UINT nMsg, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT nMessage; // window message; WM_CTLCOLOR stands for the whole WM_CTLCOLORxxx family
    UINT nCode;    // notification code of WM_COMMAND and WM_NOTIFY
    UINT nID;      // first and last control or command id of WM_COMMAND and WM_NOTIFY
    UINT nLastID;
    AfxThunk pfnThunk; // null ends the table
};

struct MessageMap {
    const MessageMap* (*pfnGetBaseMap)();
    const MessageMapEntry* pEntries;
};

#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019 // unused since 16-bit Windows; keys the colour family in a map
#endif

// The formatter would break up these table macros.
// clang-format off
#define DECLARE_MESSAGE_MAP()                                                                     \
protected:                                                                                        \
    static const MessageMap* GetThisMessageMap();                                                 \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                    \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }             \
    const MessageMap* theClass::GetThisMessageMap() {                                             \
        using ThisClass = theClass;                                                               \
        using TheBaseClass = baseClass;                                                           \
        static const MessageMapEntry s_entries[] = {

#define END_MESSAGE_MAP()                                                                         \
    {0, 0, 0, 0, nullptr}};                                                                       \
    static const MessageMap s_map = {&TheBaseClass::GetThisMessageMap, s_entries};                \
    return &s_map;                                                                                \
    }

#define AFX_THIS(p) (static_cast<ThisClass*>(p))

#define ON_COMMAND(id, memberFxn)                                                                 \
    {WM_COMMAND, 0, (UINT)(id), (UINT)(id), [](CCmdTarget* p, UINT, WPARAM, LPARAM) -> LRESULT { \
         (AFX_THIS(p)->*(memberFxn))();                                                           \
         return 0;                                                                                \
     }},

#define ON_CONTROL(code, id, memberFxn)                                                           \
    {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id),                                            \
     [](CCmdTarget* p, UINT, WPARAM, LPARAM) -> LRESULT {                                         \
         (AFX_THIS(p)->*(memberFxn))();                                                           \
         return 0;                                                                                \
     }},

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)

// Handler: void (NMHDR* pNMHDR, LRESULT* pResult); the result goes back to the sender.
#define ON_NOTIFY(code, id, memberFxn)                                                            \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id),                                             \
     [](CCmdTarget* p, UINT, WPARAM, LPARAM l) -> LRESULT {                                       \
         LRESULT lResult = 0;                                                                     \
         (AFX_THIS(p)->*(memberFxn))(reinterpret_cast<NMHDR*>(l), &lResult);                      \
         return lResult;                                                                          \
     }},

// Handler: LRESULT (WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                            \
    {(UINT)(message), 0, 0, 0, [](CCmdTarget* p, UINT, WPARAM w, LPARAM l) -> LRESULT {          \
         return (AFX_THIS(p)->*(memberFxn))(w, l);                                                \
     }},

#define ON_WM_CREATE()                                                                            \
    {WM_CREATE, 0, 0, 0, [](CCmdTarget* p, UINT, WPARAM, LPARAM l) -> LRESULT {                  \
         return AFX_THIS(p)->OnCreate(reinterpret_cast<LPCREATESTRUCTW>(l));                      \
     }},

#define ON_WM_DESTROY()                                                                           \
    {WM_DESTROY, 0, 0, 0, [](CCmdTarget* p, UINT, WPARAM, LPARAM) -> LRESULT {                   \
         AFX_THIS(p)->OnDestroy();                                                                \
         return 0;                                                                                \
     }},

#define ON_WM_SIZE()                                                                              \
    {WM_SIZE, 0, 0, 0, [](CCmdTarget* p, UINT, WPARAM w, LPARAM l) -> LRESULT {                  \
         AFX_THIS(p)->OnSize(static_cast<UINT>(w), (short)LOWORD(l), (short)HIWORD(l));           \
         return 0;                                                                                \
     }},

#define ON_WM_TIMER()                                                                             \
    {WM_TIMER, 0, 0, 0, [](CCmdTarget* p, UINT, WPARAM w, LPARAM) -> LRESULT {                   \
         AFX_THIS(p)->OnTimer(static_cast<UINT_PTR>(w));                                          \
         return 0;                                                                                \
     }},

#define ON_WM_ERASEBKGND()                                                                        \
    {WM_ERASEBKGND, 0, 0, 0, [](CCmdTarget* p, UINT, WPARAM w, LPARAM) -> LRESULT {              \
         CDC dc(reinterpret_cast<HDC>(w));                                                        \
         return AFX_THIS(p)->OnEraseBkgnd(&dc);                                                   \
     }},

#define ON_WM_CTLCOLOR()                                                                          \
    {WM_CTLCOLOR, 0, 0, 0, [](CCmdTarget* p, UINT m, WPARAM w, LPARAM l) -> LRESULT {            \
         CDC dc(reinterpret_cast<HDC>(w));                                                        \
         CTempWnd ctl(reinterpret_cast<HWND>(l));                                                 \
         return reinterpret_cast<LRESULT>(                                                        \
             AFX_THIS(p)->OnCtlColor(&dc, ctl.Get(), m - WM_CTLCOLORMSGBOX));                     \
     }},

#define ON_WM_QUERYDRAGICON()                                                                     \
    {WM_QUERYDRAGICON, 0, 0, 0, [](CCmdTarget* p, UINT, WPARAM, LPARAM) -> LRESULT {             \
         return reinterpret_cast<LRESULT>(AFX_THIS(p)->OnQueryDragIcon());                        \
     }},

#define ON_WM_WINDOWPOSCHANGING()                                                                 \
    {WM_WINDOWPOSCHANGING, 0, 0, 0, [](CCmdTarget* p, UINT, WPARAM, LPARAM l) -> LRESULT {       \
         AFX_THIS(p)->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(l));                       \
         return 0;                                                                                \
     }},
// clang-format on

// Finds the entry of a map chain that takes a message, the derived map before its bases.
const MessageMapEntry* AfxFindMessageEntry(const MessageMap* pMap, UINT nMsg, WPARAM wParam,
                                           LPARAM lParam);

// A message whose number is registered at run time: the variable is read when the map is
// first used, after static initialisation has registered it. A number of 0 (registration
// failed) takes no message.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) ON_MESSAGE(nMessageVariable, memberFxn)
