#include "SessionInstance.h"

#include "SomnavelIds.h"

#include <aclapi.h>
#include <sddl.h>

#include <vector>

namespace {

// The process's user as a SID string ("S-1-5-21-..."); empty if the token does not tell.
std::wstring UserSid() {
    HANDLE hToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &hToken))
        return {};
    std::wstring strSid;
    DWORD cbUser = 0;
    ::GetTokenInformation(hToken, TokenUser, nullptr, 0, &cbUser);
    std::vector<BYTE> vecUser(cbUser);
    LPWSTR pszSid = nullptr;
    if (cbUser && ::GetTokenInformation(hToken, TokenUser, vecUser.data(), cbUser, &cbUser) &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(vecUser.data())->User.Sid,
                                 &pszSid)) {
        strSid = pszSid;
        ::LocalFree(pszSid);
    }
    ::CloseHandle(hToken);
    return strSid;
}

// True if the object's owner is the user strSid names. The object we make names its owner: a
// default one would be the token's default owner, which is the Administrators group for an
// elevated program on Windows and no owner at all under Wine.
bool IsOwnedBy(HANDLE hObject, const std::wstring& strSid) {
    PSID pOwner = nullptr;
    PSECURITY_DESCRIPTOR pDescriptor = nullptr;
    if (::GetSecurityInfo(hObject, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &pOwner, nullptr,
                          nullptr, nullptr, &pDescriptor) != ERROR_SUCCESS)
        return false;
    bool bOwned = false;
    LPWSTR pszOwner = nullptr;
    if (pOwner && ::ConvertSidToStringSidW(pOwner, &pszOwner)) {
        bOwned = strSid == pszOwner;
        ::LocalFree(pszOwner);
    }
    ::LocalFree(pDescriptor);
    return bOwned;
}

std::wstring ObjectName(const std::wstring& strSid) { return L"Local\\Somnavel-" + strSid; }

} // namespace

std::wstring SessionObjectName() {
    const std::wstring strSid = UserSid();
    return strSid.empty() ? std::wstring() : ObjectName(strSid);
}

CSessionInstance::CSessionInstance() {
    const std::wstring strSid = UserSid();
    if (strSid.empty())
        return;
    // Owned by the user and open to the user alone.
    const std::wstring strDescriptor = L"O:" + strSid + L"D:(A;;GA;;;" + strSid + L")";
    PSECURITY_DESCRIPTOR pDescriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            strDescriptor.c_str(), SDDL_REVISION_1, &pDescriptor, nullptr))
        return;
    SECURITY_ATTRIBUTES sa{sizeof sa, pDescriptor, FALSE};
    const HANDLE hMapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, &sa, PAGE_READWRITE, 0,
                                                 sizeof(SessionRecord), ObjectName(strSid).c_str());
    const bool bExisted = ::GetLastError() == ERROR_ALREADY_EXISTS;
    ::LocalFree(pDescriptor);
    // Denied, or an object of another kind under our name: someone else's.
    if (!hMapping)
        return;
    if (bExisted && !IsOwnedBy(hMapping, strSid)) {
        ::CloseHandle(hMapping);
        return;
    }
    m_hMapping = hMapping;
    m_bFirst = !bExisted;
    m_pRecord = static_cast<SessionRecord*>(::MapViewOfFile(
        hMapping, m_bFirst ? FILE_MAP_WRITE : FILE_MAP_READ, 0, 0, sizeof(SessionRecord)));
    if (m_bFirst && m_pRecord)
        m_pRecord->nProcessId = ::GetCurrentProcessId();
}

CSessionInstance::~CSessionInstance() {
    if (m_pRecord)
        ::UnmapViewOfFile(const_cast<SessionRecord*>(m_pRecord));
    if (m_hMapping)
        ::CloseHandle(m_hMapping);
}

void CSessionInstance::SetMainWindow(HWND hWnd) {
    if (m_bFirst && m_pRecord)
        m_pRecord->nMainWindow = reinterpret_cast<UINT_PTR>(hWnd);
}

// Reads the record as it is now and waits at most once: a first program without a window is
// still starting (or hangs there), and is waited for until it first waits for input, which its
// modal loop does only once the window exists. Posting cannot block on a program that does not
// answer; the message is handled whenever it takes its messages again.
void CSessionInstance::ShowFirst() const {
    if (!m_pRecord)
        return;
    // 0: the first program made the object a moment ago, and there is nothing to wait on. It
    // shows its window anyway, unless it was started at logon.
    const DWORD nProcessId = m_pRecord->nProcessId;
    if (nProcessId == 0)
        return;
    HWND hWnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(m_pRecord->nMainWindow));
    if (!hWnd) {
        const HANDLE hProcess =
            ::OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, nProcessId);
        if (!hProcess)
            return;
        ::WaitForInputIdle(hProcess, FIRST_START_WAIT_MS);
        ::CloseHandle(hProcess);
        hWnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(m_pRecord->nMainWindow));
    }
    // A window handle outlives its window and may be given to another one.
    DWORD nWindowProcess = 0;
    if (!hWnd || !::GetWindowThreadProcessId(hWnd, &nWindowProcess) || nWindowProcess != nProcessId)
        return;
    // Only the foreground process may hand the foreground on: this start, by hand, has it.
    ::AllowSetForegroundWindow(nProcessId);
    ::PostMessageW(hWnd, WM_STARTED_AGAIN, 0, 0);
}
