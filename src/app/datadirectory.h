#pragma once

#include <QString>

// The folder of the data files: the one given on the command line; else "Data" beside the
// executable when it exists or can be made (a portable install); else the user's data location.
QString ResolveDataDirectory(const QString& requested);
