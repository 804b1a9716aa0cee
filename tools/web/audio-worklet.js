"use strict";
// The page's sound output on the audio thread: it plays the buffers the game mixes on the main
// thread (audio.js) and asks for the next one while two are still queued, so that a late frame
// of the page does not break the sound.
class ZorOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.frames = options.processorOptions.frames;
    this.queue = [];
    this.at = 0;
    this.queued = 0;
    this.asked = 0;
    this.port.onmessage = (e) => {
      this.queue.push(e.data);
      this.queued += this.frames;
      --this.asked;
    };
    this.ask();
  }

  ask() {
    while (this.queued + this.asked * this.frames < 2 * this.frames) {
      ++this.asked;
      this.port.postMessage(0);
    }
  }

  process(inputs, outputs) {
    const out = outputs[0];
    for (let i = 0; i < out[0].length; ++i) {
      const head = this.queue[0];
      if (!head) break;  // none yet: silence
      for (let c = 0; c < out.length; ++c) out[c][i] = head[Math.min(c, head.length - 1)][this.at];
      if (++this.at === this.frames) {
        this.queue.shift();
        this.at = 0;
      }
      --this.queued;
    }
    this.ask();
    return true;
  }
}

registerProcessor("zor-output", ZorOutput);
