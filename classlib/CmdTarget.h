// Objects that take messages and commands through a message map.
#pragma once

#include "MessageMap.h"
#include "Object.h"

class CCmdTarget : public CObject {
public:
    static const CRuntimeClass classCCmdTarget;
    const CRuntimeClass* GetRuntimeClass() const override;

    // Runs the handler that the map binds to a WM_COMMAND, if there is one.
    BOOL OnCmdMsg(WPARAM wParam, LPARAM lParam);

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;

    // Runs the mapped handler of any message; FALSE when the map has none.
    BOOL DispatchMapped(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};
