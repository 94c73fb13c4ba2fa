// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

// One function the program takes from a library opened at run time: its name in the library
// and the typed pointer that receives it. The pointer's type comes from the library's header,
// so a call through it is checked as a call to the function itself.
class RuntimeSymbol {
public:
    template <typename Function>
    RuntimeSymbol(const char* name, Function*& pointer)
        : name_(name)
        , pointer_(&pointer)
        , assign_([](void* slot, void* address) {
            *static_cast<Function**>(slot) = reinterpret_cast<Function*>(address);
        })
    {
    }

private:
    friend class RuntimeLibrary;

    const char* name_;
    void* pointer_;
    void (*assign_)(void* slot, void* address);
};

// A library the program opens when it first needs it rather than at start, so that it starts
// without it and runs on a machine that lacks it. Once open the library stays loaded until the
// program ends: the functions taken from it may be called, and the threads it starts may run,
// until then.
class RuntimeLibrary {
public:
    // Opens the first of the file names ("libcurl.so.4") that the dynamic loader finds.
    explicit RuntimeLibrary(const std::vector<const char*>& fileNames);
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }

    // Fills every pointer, or when one name is missing none: a library without one of the
    // functions is as good as no library, and a half-filled table would be called. A failure
    // is told on stderr, once per library: the game then plays no sound or sends no result.
    bool Resolve(std::initializer_list<RuntimeSymbol> symbols);

    // Why the library or a function could not be had; empty while all went well.
    const QString& Failure() const { return failure_; }

private:
    QString name_;
    void* handle_ = nullptr;
    QString failure_;
};
