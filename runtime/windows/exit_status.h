#pragma once
// The program's exit status after a run of the fill job, as on Linux:
//   0  the job ran to its end (or to the end of the data)
//   1  a guard swallowed an error; what was filled stays
//   2  the target document could not be opened, or an error escaped the job
#include "runtime/fill_job.h"

namespace fill::windows {

enum ExitStatus { kComplete = 0, kGuardSwallowed = 1, kFailed = 2 };

// The status of the form's last run; escaped tells whether an error escaped it. Never fails.
inline int RunStatus(const TForm1& form, bool escaped)
{
    if (escaped || form.OpenFailure())
        return kFailed;
    return form.SwallowedErrors() > 0 ? kGuardSwallowed : kComplete;
}

} // namespace fill::windows
