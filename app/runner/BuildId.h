#pragma once

// This build's id: twelve hex digits that the desktop and the browser builds of one source tree share,
// and that change whenever a file that decides play changes (cmake/BuildId.cmake makes it). A replay
// carries the id of the build that recorded it.
const char* BuildId();
