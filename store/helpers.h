#pragma once

#include <QString>

// Doubles every single quote, so that "'" + ProcessStr(v) + "'" is an SQL
// literal whose value is v.
QString ProcessStr(const QString &text);

// True when path names an existing file (not a folder) ending in .gif, .jpg or .png.
bool IsPicFile(const QString &path);
