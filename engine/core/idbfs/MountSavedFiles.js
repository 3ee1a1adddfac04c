// The player's files in the browser: the home folder (settings in
// ~/.config/zngame, each game's data in ~/.local/share) is kept in the page's
// IndexedDB. It is filled from there before main starts, and copied back after
// each save (KeepSavedFiles). Where there is no IndexedDB (the tests under
// node), the folder is the machine's own and nothing is mounted.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof indexedDB === 'undefined')
    return;
  var home = ENV['HOME'] || '/home/web_user';
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency('znSavedFiles');
  FS.syncfs(true, function (error) {
    if (error)
      err('Saved files could not be read back: ' + error);
    removeRunDependency('znSavedFiles');
  });
  // One copy at a time; saves made while one runs are copied by one more.
  var copying = false, again = false;
  Module['znKeepSavedFiles'] = function keep() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      if (error)
        err('Saved files could not be kept: ' + error);
      copying = false;
      if (again) {
        again = false;
        keep();
      }
    });
  };
});
