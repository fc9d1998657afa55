#include "runtime/windows/exception_info.h"

#include "runtime/windows/hresult_text.h"
#include "runtime/windows/wide_text.h"

namespace fill::windows {

ExceptionInfo::~ExceptionInfo()
{
    SysFreeString(info_.bstrSource);
    SysFreeString(info_.bstrDescription);
    SysFreeString(info_.bstrHelpFile);
}

std::string ExceptionInfo::Text()
{
    if (info_.pfnDeferredFillIn) {
        auto fill_in = info_.pfnDeferredFillIn;
        info_.pfnDeferredFillIn = nullptr;
        fill_in(&info_);
    }
    if (info_.bstrDescription && SysStringLen(info_.bstrDescription) > 0)
        return TrimmedMessage(WideToUtf8({info_.bstrDescription, SysStringLen(info_.bstrDescription)}));
    if (info_.scode != 0)
        return HresultText(info_.scode);
    return "error " + std::to_string(info_.wCode) + " without a description";
}

} // namespace fill::windows
