// Play without the network: registers the page's service worker, takes a new version at the start
// of a visit (before the first level of the visit opens, never in the middle of play), and once Play
// can be pressed lets the worker fetch the rest of the game's files in the background. The game sets
// window.qvPlayable (and raises "qv-playable") when Play can be pressed, and window.qvPlaying when a
// level first opens.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const workers = navigator.serviceWorker;
  const hadController = Boolean(workers.controller);
  let reloading = false;
  // A new version that took over: the page starts again on its files, the save untouched.
  workers.addEventListener('controllerchange', function () {
    if (!hadController || reloading) return;
    reloading = true;
    window.location.reload();
  });
  function take(worker) {
    if (worker && workers.controller && !window.qvPlaying) worker.postMessage('activate');
  }
  workers.register('service-worker.js').then(function (registration) {
    take(registration.waiting);
    registration.addEventListener('updatefound', function () {
      const worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', function () {
        if (worker.state === 'installed') take(worker);
      });
    });
  }).catch(function (e) {
    console.warn('Offline play unavailable: ' + e);
  });
  function warm() {
    workers.ready.then(function (registration) {
      if (registration.active) registration.active.postMessage('warm');
    });
  }
  if (window.qvPlayable) warm();
  else window.addEventListener('qv-playable', warm);
})();
