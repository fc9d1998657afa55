// A stand-in for Word's automation server, for the tests that run the programs against a Word
// registered as Word.Application: an out-of-process COM server (started by COM with
// -Embedding) whose Application is the model of Word behind IDispatch. Its settings come from
// fake-word.conf beside it, one key=value a line:
//   log=<file>           every accepted call ("Class.Member"), and at the end each document
//                        ("document <full name>: <text typed into it>"), written as they happen
//   busy_calls=<n>       the first n calls are refused as a busy Word refuses them
//   bookmarks=<a,b,...>  the bookmarks of every document it opens
// It ends when the last reference to its objects is released, or after a minute.
#include "windows/fake_word/model_dispatch.h"
#include "runtime/windows/wide_text.h"

#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// {5C0E2B7A-3F1D-4C8E-9A41-7D2E6B0F1A93}
const CLSID kFakeWordClass = {0x5c0e2b7a, 0x3f1d, 0x4c8e, {0x9a, 0x41, 0x7d, 0x2e, 0x6b, 0x0f, 0x1a, 0x93}};

std::map<std::string, std::string> ReadSettings()
{
    wchar_t exe[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, length);
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"fake-word.conf";
    std::map<std::string, std::string> settings;
    std::ifstream file(path.c_str());
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            settings[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return settings;
}

class Log {
public:
    explicit Log(const std::string& path) : file_(path.empty() ? nullptr : _wfopen(fill::windows::Utf8ToWide(path).c_str(), L"ab")) {}
    ~Log()
    {
        if (file_)
            std::fclose(file_);
    }
    void Line(const std::string& text)
    {
        if (!file_)
            return;
        std::fputs((text + "\n").c_str(), file_);
        std::fflush(file_);
    }

private:
    FILE* file_;
};

// A busy Word's refusal, as COM makes it: the server's message filter answers the first calls
// "retry later", and the caller's own filter decides whether to try again.
class BusyFilter : public IMessageFilter {
public:
    explicit BusyFilter(int busy_calls, Log& log) : busy_calls_(busy_calls), log_(log) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMessageFilter)) {
            *result = static_cast<IMessageFilter*>(this);
            return S_OK;
        }
        *result = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override
    {
        if (busy_calls_ <= 0)
            return SERVERCALL_ISHANDLED;
        --busy_calls_;
        log_.Line("refused as busy");
        return SERVERCALL_RETRYLATER;
    }
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD, DWORD) override { return static_cast<DWORD>(-1); }
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override { return PENDINGMSG_WAITDEFPROCESS; }

private:
    int busy_calls_;
    Log& log_;
};

class Factory : public IClassFactory {
public:
    Factory(com_testing::ModelWord& word, windows_testing::ModelDispatchCounters& counters) : word_(word), counters_(counters) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *result = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *result = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** result) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* application = new windows_testing::ModelDispatch(word_.application, counters_);
        const HRESULT answer = application->QueryInterface(iid, result);
        application->Release();
        created = true;
        return answer;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    bool created = false;

private:
    com_testing::ModelWord& word_;
    windows_testing::ModelDispatchCounters& counters_;
};

} // namespace

int wmain()
{
    const auto settings = ReadSettings();
    Log log(settings.count("log") ? settings.at("log") : std::string());
    com_testing::ModelWord word;
    if (settings.count("bookmarks")) {
        std::stringstream names(settings.at("bookmarks"));
        for (std::string name; std::getline(names, name, ',');)
            word.bookmarks_of_opened.insert(name);
    }
    windows_testing::ModelDispatchCounters counters;
    counters.on_call = [&](const std::string& call) { log.Line(call); };

    if (FAILED(CoInitialize(nullptr)))
        return 1;
    BusyFilter busy(settings.count("busy_calls") ? std::stoi(settings.at("busy_calls")) : 0, log);
    IMessageFilter* previous = nullptr;
    CoRegisterMessageFilter(&busy, &previous);
    Factory factory(word, counters);
    DWORD cookie = 0;
    if (FAILED(CoRegisterClassObject(kFakeWordClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie)))
        return 1;
    log.Line("started");
    // Ends once every object handed out is released, or after a minute.
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (GetTickCount64() < deadline && !(factory.created && counters.live == 0)) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    CoRevokeClassObject(cookie);
    for (const auto& document : word.documents)
        log.Line("document " + document.full_name + ": " + document.text);
    log.Line(word.visible ? "visible" : "hidden");
    CoUninitialize();
    return 0;
}
