// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/schoollink.h"

#include "server/schooltoken.h"

namespace {

QString Shown(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

int RunSchoolLink(TeacherStore& store, const SchoolLinkRequest& request, const QDateTime& now, QString* output)
{
    switch (request.action) {
    case SchoolLinkRequest::Action::Make: {
        // The plain token exists only here and in *output; the store gets only its hash.
        const QByteArray token = NewSchoolToken();
        store.AddLink(request.school, SchoolTokenHash(token), now);
        QString base = request.publicUrl;
        while (base.endsWith(u'/'))
            base.chop(1);
        *output = base + QString::fromLatin1(kSchoolPathPrefix.data(), kSchoolPathPrefix.size()) + QString::fromLatin1(token) + u'\n';
        return 0;
    }
    case SchoolLinkRequest::Action::Revoke: {
        const int ended = store.RevokeLinks(request.school, now);
        *output = QStringLiteral("ended %1 link(s) of %2\n").arg(ended).arg(request.school);
        // Exit code 1 tells a script that the school had no link to end.
        return ended > 0 ? 0 : 1;
    }
    case SchoolLinkRequest::Action::List:
        output->clear();
        for (const SchoolLink& link : store.Links()) {
            *output += QStringLiteral("%1  %2%3\n").arg(Shown(link.madeAt), link.school,
                link.revokedAt ? QStringLiteral("  (ended %1)").arg(Shown(*link.revokedAt)) : QString());
        }
        return 0;
    }
    // Reached only for an Action value outside the three cases.
    return 2;
}
