// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/eventsounds.h"

#include <QCoreApplication>
#include <canberra.h>

#include "platform/runtimelibrary.h"

namespace {

class SilentOutput : public SoundOutput {
public:
    void Play(const QString&, const QString&) override {}
};

// The header gives only the functions' types: the library is opened when the first sound
// plays.
struct CanberraFunctions {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;

    bool Resolve(RuntimeLibrary& library)
    {
        return library.Resolve({
            {"ca_context_create", create},
            {"ca_context_destroy", destroy},
            {"ca_context_change_props", changeProps},
            {"ca_context_open", open},
            {"ca_context_play", play},
            {"ca_context_cancel", cancel},
        });
    }
};

class CanberraOutput : public SoundOutput {
public:
    static std::unique_ptr<SoundOutput> Open()
    {
        auto output = std::unique_ptr<CanberraOutput>(new CanberraOutput);
        if (!output->ca_.Resolve(output->library_))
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

    CanberraOutput() = default;

    RuntimeLibrary library_ {{"libcanberra.so.0"}};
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
