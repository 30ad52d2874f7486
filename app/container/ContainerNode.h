#pragma once

#include "container/ProviderBase.h"

#include <QObject>
#include <QPointer>

#include <any>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace varnoq {

// One value inside a container: its current form, what it follows, who
// follows it and how to close it.
struct ContainerNode {
    const ProviderBase* provider = nullptr;
    bool made = false;
    bool building = false;
    bool dirty = false;
    bool supplied = false;
    std::any value;
    std::exception_ptr error;
    // Counts the makings of the value; a setter of an older making is ignored.
    quint64 generation = 0;
    // How many times the value was made (for tests and measurements).
    int timesMade = 0;
    std::vector<ContainerNode*> follows;
    std::set<ContainerNode*> followers;
    std::vector<std::function<void()>> closeActions;
    std::unique_ptr<QObject> context;
    QPointer<QObject> controller;
    // Listeners: id -> callback(previous, next).
    std::map<int, std::function<void(const std::any&, const std::any&)>> listeners;
};

} // namespace varnoq
