// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The C library's maths part stands in for the libraries the game opens at run time: it is on
// every machine the tests run on and its functions' results are known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/runtimelibrary.h"

namespace {

constexpr const char* kMaths = "libm.so.6";
constexpr const char* kMissing = "libbrickwall-no-such-library.so.1";

// As the C header declares them; <cmath> adds overloads that decltype could not choose from.
using MathsFunction = double (*)(double);

struct MathsFunctions {
    MathsFunction cosine = nullptr;
    MathsFunction squareRoot = nullptr;
};

} // namespace

// The first file name that loads is the library; the ones that do not are told in the failure.
TEST(RuntimeLibrary, OpensTheFirstFileNameThatLoads)
{
    struct Case {
        std::vector<const char*> fileNames;
        bool opens;
    };
    const std::vector<Case> cases = {
        {{kMaths}, true},
        {{kMissing, kMaths}, true},
        {{kMissing}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.fileNames.size()) + " file names, the first "
                     + (c.fileNames.empty() ? "none" : c.fileNames.front()));
        RuntimeLibrary library(c.fileNames);
        EXPECT_EQ(library.IsOpen(), c.opens);
        EXPECT_EQ(library.Failure().isEmpty(), c.opens) << library.Failure().toStdString();
        if (!c.fileNames.empty() && !c.opens) {
            EXPECT_TRUE(library.Failure().contains(QLatin1String(kMissing))) << library.Failure().toStdString();
        }
    }
}

// Every pointer gets its function, typed as the header declares it.
TEST(RuntimeLibrary, ResolvedPointersCallTheLibrarysFunctions)
{
    RuntimeLibrary library({kMaths});
    MathsFunctions maths;
    ASSERT_TRUE(library.Resolve({{"cos", maths.cosine}, {"sqrt", maths.squareRoot}}));
    ASSERT_NE(maths.cosine, nullptr);
    ASSERT_NE(maths.squareRoot, nullptr);
    EXPECT_DOUBLE_EQ(maths.cosine(0.0), 1.0);
    EXPECT_DOUBLE_EQ(maths.squareRoot(16.0), 4.0);
    EXPECT_TRUE(library.Failure().isEmpty());
}

// A library that lacks one of the functions, or that did not open, leaves the whole table
// empty, so that nothing calls into a half-filled one; the failure names what is missing.
TEST(RuntimeLibrary, OneMissingFunctionLeavesEveryPointerEmpty)
{
    RuntimeLibrary library({kMaths});
    MathsFunctions maths;
    MathsFunction missing = nullptr;
    EXPECT_FALSE(library.Resolve({{"cos", maths.cosine}, {"brickwall_no_such_function", missing},
                                  {"sqrt", maths.squareRoot}}));
    EXPECT_EQ(maths.cosine, nullptr);
    EXPECT_EQ(maths.squareRoot, nullptr);
    EXPECT_TRUE(library.Failure().contains(QLatin1String("brickwall_no_such_function"))) << library.Failure().toStdString();
    EXPECT_FALSE(library.Failure().contains(QLatin1String("cos"))) << library.Failure().toStdString();

    RuntimeLibrary absent({kMissing});
    MathsFunctions none;
    none.cosine = [](double) { return 0.0; }; // as a table filled before would be
    EXPECT_FALSE(absent.Resolve({{"cos", none.cosine}, {"sqrt", none.squareRoot}}));
    EXPECT_EQ(none.cosine, nullptr);
    EXPECT_TRUE(absent.Failure().contains(QLatin1String(kMissing))) << absent.Failure().toStdString();
}

// A library the game goes without is told on stderr in one line that names it and why; a
// library that loads says nothing.
TEST(RuntimeLibrary, AFailureIsOneLineOnStderr)
{
    qputenv("QT_FORCE_STDERR_LOGGING", "1");
    testing::internal::CaptureStderr();
    RuntimeLibrary loads({kMaths});
    MathsFunctions maths;
    EXPECT_TRUE(loads.Resolve({{"cos", maths.cosine}, {"sqrt", maths.squareRoot}}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    RuntimeLibrary absent({kMissing});
    EXPECT_FALSE(absent.Resolve({{"cos", maths.cosine}, {"sqrt", maths.squareRoot}}));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.rfind(std::string("brickwall: ") + kMissing + " could not be loaded: ", 0), 0u) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
}
