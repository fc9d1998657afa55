/*
 * Checks how calls by member name become IDispatch calls, with in-process fakes standing in for
 * the automation server. A test sets the fake's answers by member name, invokes through the
 * wrapped object, then compares what the fake recorded or the value or error that came back. The
 * fixture's two fakes also count references, and that count is checked after every test, so a leak
 * on any path fails the test that caused it.
 */
#include "fake_dispatch.h"
#include "runtime/errors.h"
#include "runtime/windows/dispatch_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace windows_testing;
using fill::AutomationError;
using fill::com::InvokeKind;
using fill::com::Omitted;
using fill::com::Value;
using fill::windows::DispatchObject;
using fill::windows::DispatchPtr;

using Texts = std::vector<std::wstring>;

// The object is declared after the fakes because its initializer takes the server's address; being
// destroyed in reverse order, the fakes also outlive it.
class DispatchObjectTest : public ::testing::Test {
protected:
    ~DispatchObjectTest() override
    {
        // Members are destroyed only after this body, so the wrapper must be dropped by hand for
        // its reference to be gone when the counts are read. The one left is the fake's own.
        object.reset();
        // Every reference the adapter took, on success and on failure, was given back.
        EXPECT_EQ(server.References(), 1u);
        EXPECT_EQ(child.References(), 1u);
    }

    FakeDispatch server;
    FakeDispatch child;
    fill::com::ObjectRef object = DispatchObject::Wrap(DispatchPtr::Retain(&server), "Fake.Application");
};

TEST_F(DispatchObjectTest, PassesNameKindAndArgumentsInTheCallersOrder)
{
    // Holds a call and what the fake should record of it. Automation passes the new value of a
    // property under the named argument DISPID_PROPERTYPUT, hence put_named for the PropertyPut
    // cases alone.
    struct Case {
        const char* name;
        InvokeKind kind;
        std::vector<Value> args;
        WORD flags;
        Texts expected;
        bool put_named;
    };
    // DISPPARAMS holds arguments last first, while the expected texts are in the caller's order:
    // Cell with 3 and 7 must be seen as 3, 7, and a slip in the reversal would show as 7, 3.
    const Case cases[] = {
        {"Open", InvokeKind::Method, {std::string("C:\\Участки\\план.doc"), Omitted{}, Omitted{}}, DISPATCH_METHOD,
         {L"s:C:\\Участки\\план.doc", L"omitted", L"omitted"}, false},
        {"InsertSymbol", InvokeKind::Method, {std::int32_t{-4028}, std::string("Symbol"), true, Omitted{}},
         DISPATCH_METHOD, {L"i:-4028", L"s:Symbol", L"b:true", L"omitted"}, false},
        {"Cell", InvokeKind::Method, {std::int32_t{3}, std::int32_t{7}}, DISPATCH_METHOD, {L"i:3", L"i:7"}, false},
        {"Selection", InvokeKind::PropertyGet, {}, DISPATCH_PROPERTYGET, {}, false},
        {"Item", InvokeKind::MethodOrPropertyGet, {std::string("Участок")}, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
         {L"s:Участок"}, false},
        {"Visible", InvokeKind::PropertyPut, {true}, DISPATCH_PROPERTYPUT, {L"b:true"}, true},
        {"Subscript", InvokeKind::PropertyPut, {std::int32_t{0}}, DISPATCH_PROPERTYPUT, {L"i:0"}, true},
        {"TypeText", InvokeKind::Method, {std::string("Площадь: 1 200 м²"), false, Value{}}, DISPATCH_METHOD,
         {L"s:Площадь: 1 200 м²", L"b:false", L"empty"}, false},
    };
    for (const auto& c : cases) {
        object->Invoke(c.name, c.kind, c.args);
        ASSERT_FALSE(server.invocations.empty());
        const Invocation& seen = server.invocations.back();
        // Widening char by char is enough because the member names here are plain ASCII.
        EXPECT_EQ(seen.name, std::wstring(c.name, c.name + std::char_traits<char>::length(c.name)));
        EXPECT_EQ(seen.flags, c.flags) << c.name;
        EXPECT_EQ(seen.args, c.expected) << c.name;
        EXPECT_EQ(seen.put_named, c.put_named) << c.name;
        // A property put has no result to ask for; the other kinds ask for one even when the
        // caller ignores it.
        EXPECT_EQ(seen.wants_result, !c.put_named) << c.name;
    }
}

TEST_F(DispatchObjectTest, TurnsResultsIntoValues)
{
    server.answers[L"Exists"] = GivesBool(true);
    server.answers[L"Count"] = GivesInt(42);
    server.answers[L"Name"] = GivesText(L"Кадастровый план");
    server.answers[L"Documents"] = GivesObject(child);
    EXPECT_EQ(object->Invoke("Exists", InvokeKind::Method, {std::string("b")}), Value(true));
    EXPECT_EQ(object->Invoke("Count", InvokeKind::PropertyGet, {}), Value(std::int32_t{42}));
    EXPECT_EQ(object->Invoke("Name", InvokeKind::PropertyGet, {}), Value(std::string("Кадастровый план")));
    // No answer is set for Select, and a call that yields nothing must come back as the empty
    // Value.
    EXPECT_EQ(object->Invoke("Select", InvokeKind::Method, {}), Value());

    const Value documents = object->Invoke("Documents", InvokeKind::PropertyGet, {});
    const auto* returned = std::get_if<fill::com::ObjectRef>(&documents);
    ASSERT_TRUE(returned && *returned);
    // One reference is the fake's own and one is held through the returned value; the destructor
    // later expects the second to be gone.
    EXPECT_EQ(child.References(), 2u);
    (*returned)->Invoke("Open", InvokeKind::Method, {std::string("x.doc")});
    // DISPATCH_METHOD is 1, so the text compared is "1 Open(s:x.doc)".
    EXPECT_EQ(child.Last(), std::to_wstring(DISPATCH_METHOD) + L" Open(s:x.doc)");
}

TEST_F(DispatchObjectTest, AsksEachInterfaceForEachNameOnce)
{
    server.answers[L"Selection"] = GivesObject(child);
    // The selection is let go at the end of each round, so the names learned for the child must
    // outlast it: three rounds make six invocations but only two name lookups.
    for (int i = 0; i < 3; ++i) {
        const Value selection = object->Invoke("Selection", InvokeKind::PropertyGet, {});
        std::get<fill::com::ObjectRef>(selection)->Invoke("TypeText", InvokeKind::Method, {std::string("a")});
        std::get<fill::com::ObjectRef>(selection)->Invoke("TypeParagraph", InvokeKind::Method, {});
    }
    EXPECT_EQ(server.names_asked, (Texts{L"Selection"}));
    EXPECT_EQ(child.names_asked, (Texts{L"TypeText", L"TypeParagraph"}));
    EXPECT_EQ(child.invocations.size(), 6u);

    // A second tree (a new connection) asks again.
    auto again = DispatchObject::Wrap(DispatchPtr::Retain(&server), "Fake.Application");
    again->Invoke("Selection", InvokeKind::PropertyGet, {});
    EXPECT_EQ(server.names_asked, (Texts{L"Selection", L"Selection"}));
}

// Fills the EXCEPINFO as a server does on DISP_E_EXCEPTION, the description now or deferred.
Answer RaisesException(std::wstring description, bool deferred)
{
    // The strings put into the EXCEPINFO pass to the caller, which has to free them.
    return [description, deferred](VARIANT*, EXCEPINFO* exception, UINT*) {
        exception->wCode = 0;
        exception->scode = DISP_E_EXCEPTION;
        exception->bstrSource = SysAllocString(L"Fake Word");
        if (deferred) {
            // The deferred callback is a plain function pointer and cannot capture, so the text
            // waits in a static. All deferred answers share it, and a later one overwrites it.
            static std::wstring pending;
            pending = description;
            exception->pfnDeferredFillIn = [](EXCEPINFO* info) -> HRESULT {
                info->bstrDescription = SysAllocString(pending.c_str());
                return S_OK;
            };
        } else {
            exception->bstrDescription = SysAllocString(description.c_str());
        }
        // This code is what tells the caller to read the EXCEPINFO at all.
        return DISP_E_EXCEPTION;
    };
}

// Fails with a bare code and no EXCEPINFO. The argument index is written for every code, so the
// caller must pass a valid pointer for it, though it has meaning only for codes that blame an
// argument.
Answer Returns(HRESULT code, UINT argument_error = 0)
{
    return [code, argument_error](VARIANT*, EXCEPINFO*, UINT* error) {
        *error = argument_error;
        return code;
    };
}

TEST_F(DispatchObjectTest, FailuresBecomeAutomationErrorsNamingTheMember)
{
    server.answers[L"Open"] = RaisesException(L"Документ не найден.", false);
    server.answers[L"Item"] = RaisesException(L"The requested member of the collection does not exist.", true);
    server.answers[L"Select"] = Returns(E_ACCESSDENIED);
    server.answers[L"Cell"] = Returns(DISP_E_TYPEMISMATCH, 0);
    server.answers[L"TypeText"] = Returns(RPC_E_CALL_REJECTED);
    // Fails at the name lookup, not in a call: 0x80020006 is DISP_E_UNKNOWNNAME.
    server.unknown.push_back(L"Frobnicate");
    struct Case {
        const char* name;
        std::vector<Value> args;
        std::string starts;                 // what the error starts with
        std::vector<std::string> contains;  // and holds
    };
    const Case cases[] = {
        {"Open", {std::string("x.doc")}, "Open: Документ не найден", {}},
        {"Item", {std::int32_t{9}}, "Item: The requested member of the collection does not exist", {}},
        {"Select", {}, "Select: ", {"0x80070005"}},
        // DISP_E_TYPEMISMATCH at reversed index 0 is the last of the two arguments.
        {"Cell", {std::int32_t{1}, std::string("x")}, "Cell: ", {"0x80020005", " at argument 2"}},
        {"Frobnicate", {}, "Frobnicate: ", {"0x80020006"}},
        // Refused as busy for as long as the message filter tried again.
        {"TypeText", {std::string("x")}, "TypeText: Word did not answer for 30 seconds", {}},
    };
    for (const auto& c : cases) {
        // Only AutomationError is caught; an exception of another type leaves the loop and fails
        // the test.
        try {
            object->Invoke(c.name, InvokeKind::Method, c.args);
            ADD_FAILURE() << c.name << " did not fail";
        } catch (const AutomationError& error) {
            const std::string what = error.what();
            EXPECT_EQ(error.Call(), c.name);
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix and leaves the rest of the message open.
            EXPECT_EQ(what.rfind(c.starts, 0), 0u) << what;
            for (const auto& part : c.contains)
                EXPECT_NE(what.find(part), std::string::npos) << what;
        }
    }
}

TEST_F(DispatchObjectTest, AnObjectArgumentIsPassedAsItsDispatch)
{
    // Both this wrapper and the passed argument refer to the child; the destructor's count shows
    // that neither kept a reference.
    auto other = DispatchObject::Wrap(DispatchPtr::Retain(&child), "Fake.Range");
    object->Invoke("Paste", InvokeKind::Method, {other});
    EXPECT_EQ(server.invocations.back().args, Texts{L"object"});
}

} // namespace
