#ifndef VX_OPTIONS_GROUPVIEWS_H
#define VX_OPTIONS_GROUPVIEWS_H

// Repaints the group highlights of the battle list, the chat nick lists and the battle room,
// then refreshes the options' groups page, each reached through the main window at every
// call; a view that is not there is skipped. The options page installs it as the group
// model's view refresh.
void RefreshGroupViews();

#endif
