// The page around the game: its arguments from the address, its canvas, its status line.
//   ?autoplay=N   the autoplay player plays N levels (&from=K from level K, &keys=1 by the keys)
//   ?verbose=1    the whole log in the console
// The outcome of an autoplay is the page's title and Module.qvExit ({status, line}).
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var query = new URLSearchParams(window.location.search);
  var args = ['--data-dir', '/data', '--cache-dir', '/cache'];
  var whole = function (name) {
    var v = query.get(name);
    return v !== null && /^[0-9]+$/.test(v) ? v : null;
  };
  if (whole('autoplay') !== null) args.push('--autoplay', whole('autoplay'));
  if (whole('from') !== null) args.push('--from-level', whole('from'));
  if (query.get('keys') === '1') args.push('--autoplay-keys');
  if (query.get('verbose') === '1') args.push('--verbose');
  if (whole('seed') !== null) args.push('--seed', whole('seed'));
  // The window the game lays itself out in: the page's size in CSS pixels (SDL scales by the
  // device's pixel ratio for the drawing).
  args.push('--size', Math.max(1, window.innerWidth) + 'x' + Math.max(1, window.innerHeight));
  var status = document.getElementById('status');
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };
  Module.setStatus = function (text) { if (status) status.textContent = text ? 'Φόρτωση…' : ''; };
  Module.onRuntimeInitialized = function () {
    if (status) status.textContent = '';
    Module.canvas.focus();
  };
  // For the page's figures: when Play could first be pressed.
  window.addEventListener('qv-playable', function () { performance.mark('qv-playable'); }, {once: true});
  Module.onAbort = function (what) {
    if (status) status.textContent = 'Το παιχνίδι σταμάτησε (' + what + ')';
  };
})();
