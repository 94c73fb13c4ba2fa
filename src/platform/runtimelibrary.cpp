// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/runtimelibrary.h"

#include "platform/logging.h"

#include <QStringList>
#include <dlfcn.h>

RuntimeLibrary::RuntimeLibrary(const std::vector<const char*>& fileNames)
    : name_(fileNames.empty() ? QString() : QString::fromLatin1(fileNames.front()))
{
    QStringList reasons;
    for (const char* fileName : fileNames) {
        // Local: the names it brings must not stand in for another library's of the same name.
        // Lazy, as the loader binds a linked library: a function is bound when first called.
        handle_ = dlopen(fileName, RTLD_LAZY | RTLD_LOCAL);
        if (handle_)
            return;
        reasons.append(QString::fromLocal8Bit(dlerror()));
    }
    failure_ = reasons.isEmpty() ? QStringLiteral("no file name to open") : reasons.join(QStringLiteral("; "));
}

bool RuntimeLibrary::Resolve(std::initializer_list<RuntimeSymbol> symbols)
{
    QStringList missing;
    for (const RuntimeSymbol& symbol : symbols) {
        void* address = handle_ ? dlsym(handle_, symbol.name_) : nullptr;
        if (!address)
            missing.append(QString::fromLatin1(symbol.name_));
        symbol.assign_(symbol.pointer_, address);
    }
    if (missing.isEmpty())
        return true;
    for (const RuntimeSymbol& symbol : symbols)
        symbol.assign_(symbol.pointer_, nullptr);
    // A library that did not open keeps the reason it did not.
    if (handle_)
        failure_ = QStringLiteral("missing in the library: ") + missing.join(QStringLiteral(", "));
    qCWarning(lcPlatform, "brickwall: %s could not be loaded: %s", qUtf8Printable(name_), qUtf8Printable(failure_));
    return false;
}
