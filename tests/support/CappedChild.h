#pragma once
// Tests of a disk that fills up run their body in a child process: the test
// starts this executable again for itself alone, with a file-size cap named
// in the environment. The child applies the cap (FileSizeCap: the file-size
// limit with SIGXFSZ ignored, so the write past the cap fails with EFBIG as
// on a full disk, for root too) around the writes under test only; so no file
// of the parent is ever capped, nor the child's own set-up and checks. The
// child is a fresh process: none of the parent's threads or state goes with it.
//
//   TEST(Suite, Name)
//   {
//       if (testenv::runInCappedChildren({0, 4096}))
//           return; // the parent: each child's failures are this test's
//       const rlim_t cap = testenv::childFileSizeCap();
//       ... set up ...
//       {
//           testenv::FileSizeCap full(cap);
//           ... the save ...
//       }
//       ... checks ...
//   }
#include <initializer_list>
#include <sys/resource.h>

#include "support/FileSizeCap.h"

namespace testenv {

// In the parent: runs the current test once per cap in a child process and
// fails the test (with the child's output) for each child that fails or does
// not end within two minutes; returns true. In a child: returns false.
bool runInCappedChildren(std::initializer_list<rlim_t> caps);

// In a child: the cap it runs under.
rlim_t childFileSizeCap();

} // namespace testenv
