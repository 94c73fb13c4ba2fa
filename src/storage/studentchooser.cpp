// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/studentchooser.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "storage/studentfiles.h"

std::shared_ptr<XmlStudentFile> ChooseStudentFile(const QString& folder, QWidget* parent)
{
    // The rows are filled in the order of `students`, so the chosen row number indexes the same
    // vector; an empty folder returns before any dialog is shown.
    const std::vector<StudentEntry> students = ListStudents(folder);
    if (students.empty())
        return nullptr;

    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("VERKO"));
    auto* list = new QListWidget(&dialog);
    for (const StudentEntry& student : students)
        list->addItem(student.surname + QStringLiteral(" ") + student.name);
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating a row accepts the dialog with that row current, just as the OK button does.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(320, 360);

    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return nullptr;
    // A file that no longer opens or parses gives null, the same as a cancelled dialog.
    return XmlStudentFile::Open(students[static_cast<size_t>(list->currentRow())].path).value_or(nullptr);
}
