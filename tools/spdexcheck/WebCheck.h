#pragma once

#include "CdCheck.h"
#include "FieldValue.h"

#include <QString>

#include <vector>

// The CD's web archive (WEB/, written by spdexweb) as the check sees it: there, written after
// the tables' last change, a page for every game, and no link in it leading nowhere.

// The command that writes the folder's web archive anew.
QString WebArchiveCommand(const QString &folder);

// The findings about the web archive of the current folder (the CD folder), which is named
// `folder` in commands: web-missing, web-stale, web-game-missing (per game, by its row in the
// stored order, given its TITEL and AUSGABE in stored order; none when the game table could
// not be read: `gameTableRead` false) and web-link-broken (per page and link). Pages are
// scanned on options.threads threads; options.pagesProgress counts them.
std::vector<Finding> CheckWebArchive(const QString &folder, bool gameTableRead, const std::vector<FieldValue> &titles,
                                     const std::vector<FieldValue> &issues, const CheckOptions &options);
