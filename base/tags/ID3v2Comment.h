#pragma once
// Which frame of an ID3v2 tag holds the file's comment.
//
// A tag may hold several COMM frames and user-defined text frames (TXXX):
// players keep their own data in COMM frames with descriptions such as
// "iTunNORM", and some taggers write the comment again as a TXXX frame
// described "comment". The comment is
//   1. the first COMM frame with an empty description, whatever its language;
//   2. else the first other COMM frame that holds no player's own data;
//   3. else the first TXXX frame described "comment" (in any case).
// Frames whose text is empty are passed over. Empty when none qualifies.
//
//   cMP3ID3v2 tag;
//   tag.setMP3File(path);
//   QString comment = app::ID3v2CommentText(tag);
#include <QString>

namespace app {

class cMP3ID3v2;

QString ID3v2CommentText(const cMP3ID3v2& tag);

// True for the description of a COMM frame that a player fills with data of
// its own ("iTunNORM", "iTunSMPB", "iTunes_CDDB_IDs", "MusicMatch_Mood" ...).
bool IsPlayerDataComment(const QString& description);

} // namespace app
