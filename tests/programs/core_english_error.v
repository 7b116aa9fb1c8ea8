// An English program without its start action: the report is in English.
Action Other(). EndAction.
// Action Begin is named only in this comment.
