// The node process's environment as the program's own (getenv), as on the desktop.
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
