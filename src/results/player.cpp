// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/player.h"

namespace {

// A student file whose default value is empty stands for no file at all.
// A failing query counts as a real file.
bool AnswersEmpty(const StudentFile& file)
{
    try {
        return file.DefaultValue().isEmpty();
    } catch (...) {
        return false;
    }
}

} // namespace

std::shared_ptr<StudentFile> Player::StuObject() const
{
    if (stuObject_ && AnswersEmpty(*stuObject_))
        return nullptr;
    return stuObject_;
}

bool Player::IsStuObject() const
{
    return stuObject_ != nullptr;
}

void Player::SetStuObject(std::shared_ptr<StudentFile> file)
{
    if (file && AnswersEmpty(*file))
        return;
    stuObject_ = std::move(file);
}
