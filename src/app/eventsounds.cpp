// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/eventsounds.h"

#include <QCoreApplication>
#include <QLibrary>
#include <canberra.h>

namespace {

class SilentOutput : public SoundOutput {
public:
    void Play(const QString&, const QString&) override {}
};

// The library is opened at run time, so that the game starts without it and runs on a
// machine that lacks it; the header gives only the functions' types.
struct CanberraFunctions {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;

    bool Resolve(QLibrary& library)
    {
        const auto get = [&library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            return function != nullptr;
        };
        return get(create, "ca_context_create") && get(destroy, "ca_context_destroy")
            && get(changeProps, "ca_context_change_props") && get(open, "ca_context_open")
            && get(play, "ca_context_play") && get(cancel, "ca_context_cancel");
    }
};

class CanberraOutput : public SoundOutput {
public:
    static std::unique_ptr<SoundOutput> Open()
    {
        auto output = std::unique_ptr<CanberraOutput>(new CanberraOutput);
        if (!output->library_.load() || !output->ca_.Resolve(output->library_))
            return nullptr;
        if (output->ca_.create(&output->context_) != CA_SUCCESS)
            return nullptr;
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        output->ca_.changeProps(output->context_, CA_PROP_APPLICATION_NAME, name.constData(),
                                CA_PROP_APPLICATION_ID, name.constData(), nullptr);
        if (output->ca_.open(output->context_) != CA_SUCCESS)
            return nullptr;
        return output;
    }

    ~CanberraOutput() override
    {
        if (context_)
            ca_.destroy(context_);
    }

    void Play(const QString& path, const QString& eventId) override
    {
        // All the game's sounds share one play id, so cancelling it cuts off whichever plays.
        ca_.cancel(context_, kPlayId);
        const QByteArray file = path.toUtf8();
        const QByteArray id = eventId.toUtf8();
        // Played by name from the server's cache; the first time from the file, which the
        // server then keeps.
        ca_.play(context_, kPlayId, CA_PROP_EVENT_ID, id.constData(), CA_PROP_MEDIA_FILENAME, file.constData(),
                 CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
    }

private:
    static constexpr uint32_t kPlayId = 1;

    CanberraOutput()
        : library_(QStringLiteral("canberra"), 0)
    {
    }

    QLibrary library_;
    CanberraFunctions ca_;
    ca_context* context_ = nullptr;
};

} // namespace

std::unique_ptr<SoundOutput> OpenDesktopSounds()
{
    if (auto output = CanberraOutput::Open())
        return output;
    return std::make_unique<SilentOutput>();
}
