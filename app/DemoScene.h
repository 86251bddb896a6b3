#pragma once
// The demo scene (assets/scenes/Demo.json) is a spinner whose routine reports once a second; its
// component lives here, beside the runner.
