// JavaScript library of the web player: pulls in the emscripten helpers that SDL's audio calls
// from its inline JavaScript (its own build would add them; ours is built from source), and the
// device pixel ratio as the game caps it.
/* global mergeInto, LibraryManager */
mergeInto(LibraryManager.library, {
  qt_js_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  qt_js_sdl_helpers: function () {},
  // The pixel ratio SDL sizes the canvas by, capped by the quality level (Module.qtPixelRatioCap,
  // device pixels a CSS pixel) and by the pixels that cap gives a large phone (430 × 932 CSS
  // pixels) in all: a tablet would otherwise light and shade three times a phone's pixels.
  emscripten_get_device_pixel_ratio: function () {
    const ratio = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    const cap = Module.qtPixelRatioCap || 0;
    if (!(cap > 0)) return ratio;
    const area = Math.max(1, innerWidth * innerHeight);
    return Math.min(ratio, cap, Math.max(1, cap * Math.sqrt((430 * 932) / area)));
  },
});
