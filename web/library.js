// JavaScript library of the web player: pulls in the emscripten helpers that SDL's audio calls
// from its inline JavaScript (its own build would add them; ours is built from source).
/* global mergeInto, LibraryManager */
mergeInto(LibraryManager.library, {
  qt_js_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  qt_js_sdl_helpers: function () {},
});
