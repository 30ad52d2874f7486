#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

namespace varnoq {

class Container;

// The signed-in person in the navigation rail: who it is, and the tap that
// flies their avatar into the session page and opens it.
class SessionRailIdentityController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasOperator READ hasOperator NOTIFY operatorChanged)
    Q_PROPERTY(QString operatorName READ operatorName NOTIFY operatorChanged)
    Q_PROPERTY(QString sessionLabel READ sessionLabel CONSTANT)

public:
    explicit SessionRailIdentityController(Container& container, QObject* parent = nullptr);

    bool hasOperator() const { return _hasOperator; }
    QString operatorName() const { return _operatorName; }
    QString sessionLabel() const;

    // A tap on the face whose box on the window is `faceRect`: records the
    // avatar flight (from the rail) and opens the session page.
    Q_INVOKABLE void open(const QRectF& faceRect);

signals:
    void operatorChanged();

private:
    Container& _container;
    bool _hasOperator = false;
    QString _operatorName;
};

} // namespace varnoq
