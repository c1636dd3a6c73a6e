/*
 * Starts the program. InitInstance prepares the common controls, the power events, control
 * containers, the registry key and rich-edit support. It then classifies the Windows version and
 * the user's Administrators membership, runs the main window modally and returns FALSE, so the
 * application ends when the window does. The version read tries the extended structure first and
 * falls back to the short one, whose answer carries no service pack. The kind and admin flag it
 * stores are read later through TheApp by the main window.
 */
#include "app/Tallinor.h"

#include "Src/Mem/Logger.h"
#include "app/TallinorDlg.h"
#include "platform/Kernel.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Events.h"

// Anything not NT, and any unlisted major or minor, maps to 2. For example, major 5 and minor 2
// give 3 with service pack 0 and 4 with any other service pack; major 6 with minor 2 or 3 gives 7.
int32_t OsKindOf(DWORD platformId, DWORD major, DWORD minor, WORD servicePackMajor)
{
    if (platformId != VER_PLATFORM_WIN32_NT)
        return 2;
    if (major == 5) {
        switch (minor) {
        case 0: return 1;
        case 1: return 2;
        case 2: return servicePackMajor == 0 ? 3 : 4;
        default: return 2;
        }
    }
    if (major == 6) {
        switch (minor) {
        case 0: return 4;
        case 1: return 6;
        case 2:
        case 3: return 7;
        default: return 2;
        }
    }
    return 2;
}

BEGIN_MESSAGE_MAP(Tallinor, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

Tallinor::Tallinor() = default;

Tallinor* TheApp()
{
    return dynamic_cast<Tallinor*>(AfxGetApp());
}

bool Tallinor::ClassifySystem()
{
    // Set before the reads, so a failed version read leaves the default kind in place.
    m_osKind = 2;
    OSVERSIONINFOEXA version{};
    version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    WORD servicePack = 0;
    // The extended structure's size tells the call to fill the service-pack fields too.
    if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version))) {
        servicePack = version.wServicePackMajor;
    } else {
        // The short form has no service-pack field: taken as none.
        version = OSVERSIONINFOEXA{};
        version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version)))
            return false;
    }
    m_osKind = OsKindOf(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion, servicePack);
    // Only runs after a version was read; a failed read leaves m_admin at its default 0.
    m_admin = IsUserAdmin() ? 1 : 0;
    Logger::Instance().Log("Admin = %d\n", m_admin);
    return true;
}

BOOL Tallinor::InitInstance()
{
    InitCommonControls();
    CWinApp::InitInstance();
    ui::StartPowerEvents();  // suspend and resume reach the windows when the system tells of them
    AfxEnableControlContainer();
    SetRegistryKey("Local AppWizard-Generated Applications");
    AfxInitRichEdit();

    // A version that cannot be read ends the program before any window is made.
    if (!ClassifySystem())
        return FALSE;

    TallinorDlg dlg(nullptr);
    // m_pMainWnd points at the stack dialog only while DoModal runs. It is cleared afterwards, so
    // nothing refers to the dialog once it is gone.
    m_pMainWnd = &dlg;
    dlg.DoModal();  // ends with the window destroyed
    m_pMainWnd = nullptr;
    return FALSE;
}

bool IsUserAdmin()
{
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                  0, 0, &administrators))
        return false;
    BOOL member = FALSE;
    // A failed membership check counts as not an administrator, just as a check that finds no
    // membership does.
    const bool asked = CheckTokenMembership(nullptr, administrators, &member) != FALSE;
    // The SID is freed whatever the check returned, before the result is used.
    FreeSid(administrators);
    return asked && member == 1;
}

void PumpMessagesFor(DWORD milliseconds)
{
    ui::PumpMessagesFor(milliseconds);
}
