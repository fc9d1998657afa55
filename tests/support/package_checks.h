#pragma once
// The structural package checks, which the product runs on converted templates, under the names
// the tests use.
#include "runtime/office/package_checks.h"

namespace testing_support {

using fill::NewFindings;
using fill::PackageEntries;
using fill::ReadPackageEntries;
using fill::StructuralFindings;

} // namespace testing_support
