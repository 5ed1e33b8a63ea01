// The Windows form of the Outlook profile layer: profiles from the registry, each profile's default store
// and the adding of a PST through Outlook's automation interface (Outlook.Application, its MAPI
// namespace, Logon, DefaultStore, AddStoreEx). Compiled on Windows only.
#ifdef _WIN32

#include "save/dialogs/OutlookProfiles.h"

#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <initializer_list>
#include <vector>

namespace korvale {
namespace {

// Lists the current user's Outlook profiles and adds a written PST to one of them, calling
// Outlook's objects by member name through IDispatch. The names come from the registry; for each
// one an OutlookSession starts Outlook, logs on and ends again before the next begins. Variant
// owns the values exchanged with Outlook, and Invoke reports failure as false, so a failed call
// leads to a skipped profile or an error text. Callers see UTF-8, Windows gets UTF-16, and Wide
// and Utf8 convert between them.
std::wstring Wide(const std::string& text)
{
    // MultiByteToWideChar treats a length of 0 as an error, so empty text returns before the call.
    // Below, a first call without a buffer gives the length and a second one fills it.
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

std::string Utf8(const wchar_t* text, std::size_t size)
{
    if (size == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, int(size), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, int(size), out.data(), n, nullptr, nullptr);
    return out;
}

std::string Utf8(const std::wstring& text) { return Utf8(text.data(), text.size()); }

// The profile names under one registry key (HKEY_CURRENT_USER).
std::vector<std::wstring> SubKeys(const wchar_t* path)
{
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    // A missing key gives an empty list, which lets ProfileNames go on to the next path.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[1024];
        // Set again in each round, because the call takes the buffer's size in characters and
        // replaces it with the length of the name found.
        DWORD size = DWORD(sizeof name / sizeof name[0]);
        if (RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, size);
    }
    RegCloseKey(key);
    return names;
}

// Outlook 2013 and later keep their profiles below their own key; older ones below the messaging subsystem.
std::vector<std::wstring> ProfileNames()
{
    // The first key that has profiles wins and the lists are not merged: with names under both
    // 16.0 and 15.0, only those under 16.0 are returned.
    for (const wchar_t* path :
         {L"Software\\Microsoft\\Office\\16.0\\Outlook\\Profiles",
          L"Software\\Microsoft\\Office\\15.0\\Outlook\\Profiles",
          L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles"}) {
        std::vector<std::wstring> names = SubKeys(path);
        if (!names.empty()) return names;
    }
    return {};
}

// A VARIANT that clears itself.
struct Variant {
    VARIANT v;
    Variant() { VariantInit(&v); }
    explicit Variant(const std::wstring& text)
    {
        VariantInit(&v);
        v.vt = VT_BSTR;
        // The variant owns this copy of the text, and VariantClear in the destructor frees it.
        v.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
    }
    explicit Variant(bool flag)
    {
        VariantInit(&v);
        v.vt = VT_BOOL;
        v.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    }
    explicit Variant(long number)
    {
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = number;
    }
    ~Variant() { VariantClear(&v); }
    // Two copies would each free the same string or release the same object.
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    // The pointer is borrowed, with no reference added: it is valid only as long as this Variant
    // keeps its value.
    IDispatch* Dispatch() const { return v.vt == VT_DISPATCH ? v.pdispVal : nullptr; }
    std::wstring Text() const
    {
        return v.vt == VT_BSTR && v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : std::wstring();
    }
    bool Flag() const { return v.vt == VT_BOOL && v.boolVal != VARIANT_FALSE; }
    // Another type counts as 0, so a Count that could not be read makes the loop in AddPst run
    // zero times.
    long Number() const { return v.vt == VT_I4 ? v.lVal : 0; }
};

// IDispatch::Invoke by member name; `args` in the member's own order.
bool Invoke(IDispatch* object, const wchar_t* member, WORD flags, Variant* result,
            std::initializer_list<const Variant*> args = {})
{
    // A null object is a failed call, so callers can pass the result of Dispatch() straight in.
    if (!object) return false;
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(member);
    if (FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) return false;
    std::vector<VARIANT> reversed;
    // IDispatch expects the last argument first: Logon's name, password, showDialog, newSession
    // are passed as newSession, showDialog, password, name. These are shallow copies; the Variants
    // in `args` still own the contents, so nothing is cleared here.
    for (auto it = args.end(); it != args.begin();) reversed.push_back((*--it)->v);
    DISPPARAMS params{};
    params.cArgs = UINT(reversed.size());
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    DISPID put = DISPID_PROPERTYPUT;
    if (flags & DISPATCH_PROPERTYPUT) {
        // A property put has to mark its value as the named argument DISPID_PROPERTYPUT.
        params.cNamedArgs = 1;
        params.rgdispidNamedArgs = &put;
    }
    return SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result ? &result->v : nullptr,
                                    nullptr, nullptr));
}

bool Get(IDispatch* object, const wchar_t* property, Variant& result)
{
    return Invoke(object, property, DISPATCH_PROPERTYGET, &result);
}

// One Outlook session logged on to a profile, ended (and Outlook quit) when it goes.
class OutlookSession {
public:
    explicit OutlookSession(const std::wstring& profile)
    {
        // A thread already initialised in the same mode also counts as success and needs its own
        // CoUninitialize. A failure must not be balanced by one, which is why the result is kept.
        m_com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        CLSID clsid;
        if (FAILED(CLSIDFromProgID(L"Outlook.Application", &clsid))) return;
        if (FAILED(
                CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&m_app))))
            return;
        // The std::wstring is needed: a bare literal is a pointer and would choose the bool
        // constructor, passing true instead of the text.
        Variant mapi(std::wstring(L"MAPI"));
        if (!Invoke(m_app, L"GetNamespace", DISPATCH_METHOD, &m_namespace, {&mapi}) || !m_namespace.Dispatch()) return;
        // The braces around the empty password matter, since with parentheses this would declare a
        // function.
        Variant name(profile), password{std::wstring()}, showDialog(false), newSession(true);
        m_loggedOn = Invoke(m_namespace.Dispatch(), L"Logon", DISPATCH_METHOD, nullptr,
                            {&name, &password, &showDialog, &newSession});
    }
    ~OutlookSession()
    {
        // The steps run in reverse order of the constructor, and the flags and pointers tell how
        // far it got. CoUninitialize comes last because the COM objects have to be released before
        // it.
        if (m_loggedOn) Invoke(m_namespace.Dispatch(), L"Logoff", DISPATCH_METHOD, nullptr);
        if (m_app) {
            Invoke(m_app, L"Quit", DISPATCH_METHOD, nullptr);
            m_app->Release();
        }
        // The member's own destructor runs only after this body, too late for CoUninitialize.
        // Clearing leaves the variant empty, so the second clear does nothing.
        VariantClear(&m_namespace.v);
        if (m_com) CoUninitialize();
    }
    OutlookSession(const OutlookSession&) = delete;
    OutlookSession& operator=(const OutlookSession&) = delete;

    bool LoggedOn() const { return m_loggedOn; }
    IDispatch* Namespace() const { return m_namespace.Dispatch(); }

private:
    bool m_com = false;
    IDispatch* m_app = nullptr;
    Variant m_namespace;
    bool m_loggedOn = false;
};

bool Readable(const std::wstring& path)
{
    // All sharing modes are allowed, because opening a file that another program holds open for
    // writing fails without FILE_SHARE_WRITE.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

class WindowsOutlookProfiles final : public OutlookProfiles {
public:
    std::vector<OutlookProfile> List() override
    {
        std::vector<OutlookProfile> out;
        for (const std::wstring& name : ProfileNames()) {
            OutlookSession session(name);
            if (!session.LoggedOn()) continue;
            Variant store;
            if (!Get(session.Namespace(), L"DefaultStore", store) || !store.Dispatch()) continue;
            Variant path, display;
            // A failed read leaves the variant empty: without a path the profile is skipped,
            // without a display name it is listed with an empty one.
            Get(store.Dispatch(), L"FilePath", path);
            Get(store.Dispatch(), L"DisplayName", display);
            // A profile whose default store file cannot be read is not listed.
            if (path.Text().empty() || !Readable(path.Text())) continue;
            out.push_back({Utf8(name), Utf8(display.Text()), Utf8(path.Text()), Utf8(display.Text())});
        }
        return out;
    }

    bool AddPst(const OutlookProfile& profile, const std::string& pstPath, const std::string& displayName,
                std::string& error) override
    {
        OutlookSession session(Wide(profile.profileName));
        if (!session.LoggedOn()) {
            error = "Outlook could not log on to the profile " + profile.profileName;
            return false;
        }
        // The L chooses the long constructor; a plain 2 would be ambiguous between bool and long.
        Variant path(Wide(pstPath)), unicode(2L);  // olStoreUnicode
        if (!Invoke(session.Namespace(), L"AddStoreEx", DISPATCH_METHOD, nullptr, {&path, &unicode})) {
            error = "Outlook did not add " + pstPath + " to the profile " + profile.profileName;
            return false;
        }
        // Name the new store's top folder after the profile's store, as the store was named when written.
        Variant stores;
        // The PST is already in the profile at this point, so a failure while naming it is not
        // reported and the method still returns true.
        if (!displayName.empty() && Get(session.Namespace(), L"Stores", stores) && stores.Dispatch()) {
            Variant count;
            Get(stores.Dispatch(), L"Count", count);
            // Outlook's collections count from 1: a Count of 3 gives the items 1, 2 and 3.
            for (long i = 1; i <= count.Number(); ++i) {
                Variant index(i), store, filePath;
                if (!Invoke(stores.Dispatch(), L"Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, &store, {&index}))
                    continue;
                Get(store.Dispatch(), L"FilePath", filePath);
                // Windows paths ignore case, so the new store is found even when Outlook returns
                // its path in different case.
                if (_wcsicmp(filePath.Text().c_str(), Wide(pstPath).c_str()) != 0) continue;
                Variant root;
                if (Invoke(store.Dispatch(), L"GetRootFolder", DISPATCH_METHOD, &root) && root.Dispatch()) {
                    Variant name(Wide(displayName));
                    Invoke(root.Dispatch(), L"Name", DISPATCH_PROPERTYPUT, nullptr, {&name});
                }
                break;
            }
        }
        return true;
    }
};

}  // namespace

// OutlookProfiles.cpp leaves out its own definition when _WIN32 is defined, so a build has just
// one.
std::unique_ptr<OutlookProfiles> MakeOutlookProfiles() { return std::make_unique<WindowsOutlookProfiles>(); }

}  // namespace korvale

#endif  // _WIN32
