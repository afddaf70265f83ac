// The other resources held against the built executable: languages, the title string, the
// tray menu, the icon groups, the version block and the manifest.
#include "ExeResources.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace {

constexpr int RT_ICON_ = 3, RT_MENU_ = 4, RT_DIALOG_ = 5, RT_STRING_ = 6, RT_GROUP_ICON_ = 14,
              RT_VERSION_ = 16;

std::string Bytes(ResourceBytes bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.p), bytes.n);
}

TEST(ResourceCatalogueTest, AnsiCodePageIs936) {
    // Every GBK expectation below depends on it: the Wine session sets LC_ALL=zh_CN.UTF-8.
    ASSERT_EQ(936u, GetACP()) << "the tests must run in the Chinese (PRC) locale";
}

TEST(ResourceCatalogueTest, EveryResourceIsChinesePrcButTheManifest) {
    const std::vector<ResourceKey> keys = AllResources();
    ASSERT_FALSE(keys.empty());
    int nManifests = 0;
    for (const ResourceKey& key : keys) {
        SCOPED_TRACE("type " + std::to_string(key.nType) + " id " + std::to_string(key.nId));
        if (key.nType == RES_TYPE_MANIFEST) {
            ++nManifests;
            EXPECT_EQ(1, key.nId);
            EXPECT_EQ(LANG_EN_US, key.wLanguage);
        } else {
            EXPECT_EQ(LANG_ZH_CN, key.wLanguage);
        }
    }
    EXPECT_EQ(1, nManifests);
}

TEST(ResourceCatalogueTest, EveryResourceOfTheCatalogueExists) {
    std::vector<std::pair<int, int>> expected{{RT_DIALOG_, IDD_MAIN_DIALOG},
                                              {RT_DIALOG_, IDD_REST_SCREEN},
                                              {RT_DIALOG_, IDD_PAGE_BASIC},
                                              {RT_DIALOG_, IDD_PAGE_REST},
                                              {RT_DIALOG_, IDD_PAGE_ABOUT},
                                              {RT_MENU_, IDR_TRAY_MENU},
                                              {RT_STRING_, IDS_APP_TITLE / 16 + 1},
                                              {RT_GROUP_ICON_, IDR_MAINFRAME},
                                              {RT_VERSION_, 1}};
    for (int n = 0; n < 10; ++n)
        expected.push_back({RT_GROUP_ICON_, IDI_DIGIT_0 + n});
    for (const auto& [nType, nId] : expected) {
        EXPECT_NE(nullptr, FindResourceBytes(nType, nId, LANG_ZH_CN).p)
            << "type " << nType << " id " << nId;
        EXPECT_EQ(std::vector<WORD>{LANG_ZH_CN}, ResourceLanguages(nType, nId))
            << "type " << nType << " id " << nId;
    }
    EXPECT_EQ(std::vector<WORD>{LANG_EN_US}, ResourceLanguages(RES_TYPE_MANIFEST, 1));
}

TEST(ResourceCatalogueTest, TitleStringInUtf16AndInGbk) {
    ResourceReader in(FindResourceBytes(RT_STRING_, IDS_APP_TITLE / 16 + 1, LANG_ZH_CN));
    for (int i = 0; i < 16; ++i) {
        const std::wstring str = in.Chars(in.Word());
        if (i == IDS_APP_TITLE % 16)
            EXPECT_EQ(L"Somnavel - 电脑必备软件", str);
        else
            EXPECT_TRUE(str.empty()) << "string " << (IDS_APP_TITLE / 16 * 16 + i);
    }
    EXPECT_TRUE(in.AtEnd());

    char szTitle[128] = {};
    ASSERT_EQ(23, LoadStringA(SomnavelModule(), IDS_APP_TITLE, szTitle, sizeof szTitle));
    EXPECT_EQ(std::string("Somnavel - \xB5\xE7\xC4\xD4\xB1\xD8\xB1\xB8\xC8\xED\xBC\xFE"),
              std::string(szTitle));
}

struct MenuItem {
    WORD wFlags;
    WORD wId;
    std::wstring strText;
    std::vector<MenuItem> children;
};

std::vector<MenuItem> ReadMenuItems(ResourceReader& in) {
    std::vector<MenuItem> items;
    for (;;) {
        MenuItem item{};
        item.wFlags = in.Word();
        if (item.wFlags & MF_POPUP) {
            item.strText = in.String();
            item.children = ReadMenuItems(in);
        } else {
            item.wId = in.Word();
            item.strText = in.String();
        }
        items.push_back(item);
        if (item.wFlags & MF_END)
            return items;
    }
}

TEST(ResourceCatalogueTest, TrayMenuTemplate) {
    ResourceReader in(FindResourceBytes(RT_MENU_, IDR_TRAY_MENU, LANG_ZH_CN));
    ASSERT_EQ(0u, in.Word()) << "a plain MENU template";
    in.Skip(in.Word());
    const std::vector<MenuItem> top = ReadMenuItems(in);
    ASSERT_EQ(1u, top.size());
    EXPECT_EQ(MF_POPUP | MF_END, top[0].wFlags);
    EXPECT_EQ(L"ShellNotify", top[0].strText);
    const std::vector<MenuItem>& items = top[0].children;
    ASSERT_EQ(4u, items.size());
    const std::pair<int, const wchar_t*> expected[] = {{ID_TRAY_SHOW, L"显示主窗口(&S)"},
                                                       {ID_TRAY_ABOUT, L"关于(&A)"},
                                                       {0, L""},
                                                       {ID_TRAY_EXIT, L"退出(&x)"}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        EXPECT_EQ(expected[i].first, items[i].wId);
        EXPECT_EQ(std::wstring(expected[i].second), items[i].strText);
        EXPECT_EQ(0, items[i].wFlags & ~(MF_END | MF_SEPARATOR)) << "not checked, grey or default";
    }
    EXPECT_EQ(MF_END, items[3].wFlags & MF_END);
}

TEST(ResourceCatalogueTest, TrayMenuAsTheSystemLoadsIt) {
    HMENU hMenu = LoadMenuW(SomnavelModule(), MAKEINTRESOURCEW(IDR_TRAY_MENU));
    ASSERT_NE(nullptr, hMenu);
    ASSERT_EQ(1, GetMenuItemCount(hMenu));
    HMENU hPopup = GetSubMenu(hMenu, 0);
    ASSERT_NE(nullptr, hPopup);
    const std::pair<UINT, UINT> expected[] = {{ID_TRAY_SHOW, MFT_STRING},
                                              {ID_TRAY_ABOUT, MFT_STRING},
                                              {0, MFT_SEPARATOR},
                                              {ID_TRAY_EXIT, MFT_STRING}};
    ASSERT_EQ(4, GetMenuItemCount(hPopup));
    for (UINT i = 0; i < 4; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE;
        ASSERT_TRUE(GetMenuItemInfoW(hPopup, i, TRUE, &info));
        EXPECT_EQ(expected[i].first, info.wID) << "item " << i;
        EXPECT_EQ(expected[i].second, info.fType) << "item " << i;
        // The system greys separators itself; the template's flags are checked above.
        if (info.fType != MFT_SEPARATOR) {
            EXPECT_EQ(0u, info.fState) << "item " << i;
        }
    }
    wchar_t szText[64] = {};
    GetMenuStringW(hPopup, ID_TRAY_EXIT, szText, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(L"退出(&x)"), szText);
    DestroyMenu(hMenu);
}

struct GroupIconEntry {
    BYTE bWidth, bHeight, bColors;
    WORD wPlanes, wBitCount;
    DWORD dwBytes;
    WORD wId;
};

std::vector<GroupIconEntry> ReadGroupIcon(int nId) {
    ResourceReader in(FindResourceBytes(RT_GROUP_ICON_, nId, LANG_ZH_CN));
    EXPECT_EQ(0u, in.Word());
    EXPECT_EQ(1u, in.Word()) << "icons, not cursors";
    std::vector<GroupIconEntry> entries(in.Word());
    for (GroupIconEntry& e : entries) {
        e.bWidth = in.Byte();
        e.bHeight = in.Byte();
        e.bColors = in.Byte();
        in.Byte();
        e.wPlanes = in.Word();
        e.wBitCount = in.Word();
        e.dwBytes = in.Dword();
        e.wId = in.Word();
    }
    EXPECT_TRUE(in.AtEnd());
    return entries;
}

std::string ReadIconFile(const std::string& strName) {
    std::ifstream file(std::string(SOMNAVEL_ICON_DIR) + "/" + strName, std::ios::binary);
    EXPECT_TRUE(file.good()) << strName;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(ResourceCatalogueTest, IconGroupsHoldOneOpaque32BitImageOfTheirSize) {
    std::set<WORD> imageIds;
    for (int nGroup = IDR_MAINFRAME; nGroup <= IDI_DIGIT_9; ++nGroup) {
        if (nGroup > IDR_MAINFRAME && nGroup < IDI_DIGIT_0)
            continue;
        SCOPED_TRACE("icon group " + std::to_string(nGroup));
        const int nSize = nGroup == IDR_MAINFRAME ? 32 : 16;
        const std::vector<GroupIconEntry> entries = ReadGroupIcon(nGroup);
        ASSERT_EQ(1u, entries.size());
        const GroupIconEntry& e = entries[0];
        EXPECT_EQ(nSize, e.bWidth);
        EXPECT_EQ(nSize, e.bHeight);
        EXPECT_EQ(0, e.bColors);
        EXPECT_EQ(1u, e.wPlanes);
        EXPECT_EQ(32u, e.wBitCount);
        EXPECT_TRUE(imageIds.insert(e.wId).second) << "each group has its own image";

        const ResourceBytes image = FindResourceBytes(RT_ICON_, e.wId, LANG_ZH_CN);
        ASSERT_NE(nullptr, image.p);
        ASSERT_EQ(e.dwBytes, image.n);
        ResourceReader in(image);
        EXPECT_EQ(40u, in.Dword());
        EXPECT_EQ(static_cast<DWORD>(nSize), in.Dword());
        EXPECT_EQ(static_cast<DWORD>(2 * nSize), in.Dword());
        EXPECT_EQ(1u, in.Word());
        EXPECT_EQ(32u, in.Word());
        EXPECT_EQ(0u, in.Dword()) << "BI_RGB";
        for (int i = 0; i < nSize * nSize; ++i)
            ASSERT_EQ(0xFF, image.p[40 + 4 * i + 3]) << "alpha of pixel " << i;

        // The image is the one that tools/make_icons drew into res/icons.
        const std::string strFile = nGroup == IDR_MAINFRAME
                                        ? "Somnavel.ico"
                                        : "digit" + std::to_string(nGroup - IDI_DIGIT_0) + ".ico";
        EXPECT_TRUE(ReadIconFile(strFile).substr(22) == Bytes(image)) << strFile;
    }
}

TEST(ResourceCatalogueTest, MenuAndIconGroup146AreDifferentResources) {
    const ResourceBytes menu = FindResourceBytes(RT_MENU_, IDR_TRAY_MENU, LANG_ZH_CN);
    const ResourceBytes group = FindResourceBytes(RT_GROUP_ICON_, IDI_DIGIT_0 + 9, LANG_ZH_CN);
    ASSERT_NE(nullptr, menu.p);
    ASSERT_NE(nullptr, group.p);
    EXPECT_NE(menu.p, group.p);

    HMENU hMenu = LoadMenuA(SomnavelModule(), MAKEINTRESOURCEA(IDR_TRAY_MENU));
    ASSERT_NE(nullptr, hMenu);
    EXPECT_EQ(1, GetMenuItemCount(hMenu));
    DestroyMenu(hMenu);

    for (int n = 0; n < 10; ++n) {
        HICON hIcon = static_cast<HICON>(
            LoadImageA(SomnavelModule(), MAKEINTRESOURCEA(IDI_DIGIT_0 + n), IMAGE_ICON, 0, 0, 0));
        ASSERT_NE(nullptr, hIcon) << "digit " << n;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(hIcon, &info));
        BITMAP bm{};
        GetObjectA(info.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(16, bm.bmWidth) << "digit " << n;
        EXPECT_EQ(16, bm.bmHeight) << "digit " << n;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(hIcon);
    }
}

struct VersionNode {
    std::wstring strKey;
    WORD wType = 0;
    std::wstring strText;     // text values
    std::vector<BYTE> binary; // binary values
    std::vector<VersionNode> children;
};

VersionNode ReadVersionNode(ResourceReader& in) {
    const std::size_t nStart = in.Pos();
    VersionNode node;
    const WORD wLength = in.Word();
    const WORD wValueLength = in.Word();
    node.wType = in.Word();
    node.strKey = in.String();
    in.AlignDword();
    if (wValueLength > 0) {
        if (node.wType == 1) {
            node.strText = in.String();
        } else {
            for (WORD i = 0; i < wValueLength; ++i)
                node.binary.push_back(in.Byte());
        }
    }
    // wLength counts no padding after the node's last value or child.
    for (;;) {
        const std::size_t nNext = (in.Pos() + 3) & ~std::size_t(3);
        if (nNext >= nStart + wLength)
            break;
        in.Seek(nNext);
        node.children.push_back(ReadVersionNode(in));
    }
    EXPECT_EQ(nStart + wLength, in.Pos())
        << "length of " << std::string(node.strKey.begin(), node.strKey.end());
    in.Seek(nStart + wLength);
    return node;
}

TEST(ResourceCatalogueTest, VersionStringsInTheirOrder) {
    ResourceReader in(FindResourceBytes(RT_VERSION_, 1, LANG_ZH_CN));
    const VersionNode root = ReadVersionNode(in);
    EXPECT_EQ(L"VS_VERSION_INFO", root.strKey);
    EXPECT_EQ(sizeof(VS_FIXEDFILEINFO), root.binary.size());
    ASSERT_EQ(2u, root.children.size());

    const VersionNode& stringInfo = root.children[0];
    EXPECT_EQ(L"StringFileInfo", stringInfo.strKey);
    ASSERT_EQ(1u, stringInfo.children.size()) << "one string table";
    const VersionNode& table = stringInfo.children[0];
    EXPECT_EQ(L"080404B0", table.strKey);
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"FileDescription", L"Somnavel Microsoft 基础类应用程序"},
        {L"FileVersion", L"1, 0, 0, 1"},
        {L"InternalName", L"Somnavel"},
        {L"LegalCopyright", L"Copyright (C) 2011"},
        {L"OriginalFilename", L"Somnavel.EXE"},
        {L"ProductName", L"Somnavel 应用程序"},
        {L"ProductVersion", L"1, 0, 0, 1"}};
    ASSERT_EQ(std::size(expected), table.children.size());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(std::wstring(expected[i].first), table.children[i].strKey) << "entry " << i;
        EXPECT_EQ(std::wstring(expected[i].second), table.children[i].strText) << "entry " << i;
        EXPECT_EQ(1u, table.children[i].wType) << "entry " << i << " is text";
    }

    const VersionNode& varInfo = root.children[1];
    EXPECT_EQ(L"VarFileInfo", varInfo.strKey);
    ASSERT_EQ(1u, varInfo.children.size());
    EXPECT_EQ(L"Translation", varInfo.children[0].strKey);
    EXPECT_EQ((std::vector<BYTE>{0x04, 0x08, 0xB0, 0x04}), varInfo.children[0].binary);
}

TEST(ResourceCatalogueTest, VersionBlockAsTheVersionApiReadsIt) {
    const DWORD dwSize = GetFileVersionInfoSizeA(SOMNAVEL_EXE_PATH, nullptr);
    ASSERT_GT(dwSize, 0u);
    std::vector<BYTE> block(dwSize);
    ASSERT_TRUE(GetFileVersionInfoA(SOMNAVEL_EXE_PATH, 0, dwSize, block.data()));

    VS_FIXEDFILEINFO* pFixed = nullptr;
    UINT nLength = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&pFixed), &nLength));
    ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), nLength);
    EXPECT_EQ(0xFEEF04BDu, pFixed->dwSignature);
    EXPECT_EQ(0x00010000u, pFixed->dwFileVersionMS);
    EXPECT_EQ(0x00000001u, pFixed->dwFileVersionLS);
    EXPECT_EQ(0x00010000u, pFixed->dwProductVersionMS);
    EXPECT_EQ(0x00000001u, pFixed->dwProductVersionLS);
    EXPECT_EQ(0x3Fu, pFixed->dwFileFlagsMask);
    EXPECT_EQ(0u, pFixed->dwFileFlags);
    EXPECT_EQ(static_cast<DWORD>(VOS__WINDOWS32), pFixed->dwFileOS);
    EXPECT_EQ(static_cast<DWORD>(VFT_APP), pFixed->dwFileType);
    EXPECT_EQ(0u, pFixed->dwFileSubtype);
    EXPECT_EQ(0u, pFixed->dwFileDateMS);
    EXPECT_EQ(0u, pFixed->dwFileDateLS);

    WORD* pTranslation = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&pTranslation), &nLength));
    ASSERT_EQ(4u, nLength);
    EXPECT_EQ(0x0804, pTranslation[0]);
    EXPECT_EQ(1200, pTranslation[1]);

    wchar_t* pszProduct = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\080404B0\\ProductName",
                               reinterpret_cast<void**>(&pszProduct), &nLength));
    EXPECT_EQ(std::wstring(L"Somnavel 应用程序"), pszProduct);
}

TEST(ResourceCatalogueTest, ManifestAsksForAsInvokerAndNoCommonControls6) {
    const ResourceBytes manifest = FindResourceBytes(RES_TYPE_MANIFEST, 1, LANG_EN_US);
    ASSERT_NE(nullptr, manifest.p) << "manifest 1 in language 1033";
    const std::string strXml = Bytes(manifest);
    EXPECT_NE(std::string::npos, strXml.find("<trustInfo"));
    EXPECT_NE(std::string::npos,
              strXml.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"));
    EXPECT_EQ(std::string::npos, strXml.find("dependency"));
    EXPECT_EQ(std::string::npos, strXml.find("Common-Controls"));
}

} // namespace
