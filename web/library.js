// JavaScript library of the web player: pulls in the emscripten helpers that SDL's audio calls
// from its inline JavaScript (its own build would add them; ours is built from source), and the
// device pixel ratio as the game caps it.
/* global mergeInto, LibraryManager */
mergeInto(LibraryManager.library, {
  qt_js_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  qt_js_sdl_helpers: function () {},
  // The pixel ratio SDL sizes the canvas by, capped by the quality level (Module.qtPixelRatioCap).
  emscripten_get_device_pixel_ratio: function () {
    const ratio = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    const cap = Module.qtPixelRatioCap || 0;
    return cap > 0 ? Math.min(ratio, cap) : ratio;
  },
});
