// Test programs under node see node's environment (what CTest sets for each
// test), as a native program sees its own; emscripten's C library otherwise
// starts from a few fixed variables of its own. SDL's one video driver
// without a page's canvas is its dummy one (headless tests elsewhere ask
// for the offscreen one).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
  ENV['SDL_VIDEODRIVER'] = 'dummy';
});
