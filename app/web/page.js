// The page around the game (index.html): a phone's screen held the way the game wants it, the
// cut-outs the game keeps clear of, and the offline copy. The game itself is vesper.js.
(function () {
  "use strict";

  // Nothing of the browser's own gestures: no scrolling, pinching, double-tap zoom, text
  // selection or long-press menu. (The canvas's touches go to the game before they get here.)
  var stop = function (e) { e.preventDefault(); };
  document.addEventListener("touchmove", stop, { passive: false });
  document.addEventListener("gesturestart", stop);
  document.addEventListener("dblclick", stop);
  document.addEventListener("contextmenu", stop);
  document.addEventListener("selectstart", stop);

  // The first tap asks for the whole screen and for landscape, where the browser allows them (a
  // tap is the gesture browsers want for both). A refusal leaves the game in the page as it is.
  var asked = false;
  function askForTheScreen(e) {
    if (asked || (e.pointerType && e.pointerType !== "touch")) return;
    asked = true;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    var lock = function () {
      if (screen.orientation && screen.orientation.lock)
        return screen.orientation.lock("landscape").catch(function () {});
    };
    if (!request || document.fullscreenElement) { lock(); return; }
    try {
      var p = request.call(root, { navigationUI: "hide" });
      if (p && p.then) p.then(lock, function () {});
    } catch (err) { /* no full screen here: play in the page */ }
  }
  document.addEventListener("pointerup", askForTheScreen, true);
  document.addEventListener("touchend", askForTheScreen, true);

  // The safe area in CSS pixels (left, bottom, right, top) and the canvas's CSS size, read by the
  // game's insets source once a frame (it turns them into its own logical pixels).
  var probe = document.getElementById("safe-area");
  var canvas = document.getElementById("canvas");
  var page = window.vesperPage = { insets: [0, 0, 0, 0], width: 0, height: 0, screens: 0 };
  function measure() {
    var s = getComputedStyle(probe);
    page.insets[0] = parseFloat(s.paddingLeft) || 0;
    page.insets[1] = parseFloat(s.paddingBottom) || 0;
    page.insets[2] = parseFloat(s.paddingRight) || 0;
    page.insets[3] = parseFloat(s.paddingTop) || 0;
    var r = canvas.getBoundingClientRect();
    page.width = r.width;
    page.height = r.height;
    page.screens++;
  }
  measure();
  window.addEventListener("resize", measure);
  window.addEventListener("orientationchange", measure);
  document.addEventListener("fullscreenchange", measure);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", measure);
  // Some browsers move the cut-outs without a resize (a notch's side after a half turn).
  setInterval(measure, 500);

  // When the game's first frame ran, in milliseconds after the navigation (for the load figure).
  (function watchFirstFrame() {
    if (window.vesper && window.vesper.frame() > 0) window.vesperFirstFrame = performance.now();
    else requestAnimationFrame(watchFirstFrame);
  })();

  // The offline copy: the worker keeps the page, its program and its data after one visit.
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").catch(function (e) {
        console.warn("vesper: no offline copy: " + e.message);
      });
    });
  }
})();
